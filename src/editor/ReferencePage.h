#pragma once

#include "appfile/RecordImages.h"
#include "editor/RecordPage.h"

namespace rigwell {

class CheckBox;
class RadioButton;
class TextField;

// The Reference page: the reference (base station) position of the Reference Node record of
// instance 0 (name, latitude and longitude in degrees, minutes and seconds, height, the RTCM and CMR
// station IDs), and the autobase flag of the Receiver Mode record, which the Display Mode page writes
// too. Controls: name; north, south, latitudeDegrees, latitudeMinutes, latitudeSeconds; east, west,
// longitudeDegrees, longitudeMinutes, longitudeSeconds; height; rtcmStationId; cmrStationId;
// autobase; note.
class ReferencePage : public RecordPageOf<ReferenceNodeImage> {
public:
    // One coordinate as the page edits it.
    struct Angle {
        unsigned degrees = 0;
        unsigned minutes = 0;
        double seconds = 0.0;
        bool positive = true;  // north, east
    };

    // The conversion constants, as the receivers' files have always been written with them.
    static constexpr double kDegreesPerRadian = 57.295779513082195;
    static constexpr double kRadiansPerDegree = 0.017453292519943334;
    static constexpr double kDegreesPerMinute = 0.016666666666666666;
    static constexpr double kDegreesPerSecond = 0.0002777777777777778;
    static constexpr double kHeightLimit = 9999.999;

    ReferencePage(PageHost& host, const PageKind& kind);

    void refresh() override;
    void reloadShared() override;

    const Angle& latitude() const { return angles_[0]; }
    const Angle& longitude() const { return angles_[1]; }
    const ReceiverModeImage& receiverMode() const { return mode_; }

    static Angle angleOf(double radians);
    static double radiansOf(const Angle& angle);

protected:
    void placeRows() override;
    bool writeOwnRecord() override;
    bool storeAlso() override;

private:
    struct AngleFields {
        TextField* degrees;
        TextField* minutes;
        TextField* seconds;
        RadioButton* positive;
        RadioButton* negative;
        unsigned maxDegrees;  // beyond it: the pole or the antimeridian
    };

    void addAngleRow(int which, int top, const char* caption, const char* positive, const char* negative);
    void angleFieldLeft(int which, TextField& field, const std::string& text);
    void normalise(int which);
    void showAngle(int which);
    void heightLeft(const std::string& text);

    Angle angles_[2];
    AngleFields fields_[2] = {};
    ReceiverModeImage mode_{};
    TextField* height_ = nullptr;
};

}  // namespace rigwell
