#pragma once

#include "../editor/EditorTestSupport.h"

#include "antenna/AntennaModelPage.h"
#include "antenna/AntennaPage.h"
#include "antennalib/files/CalibrationFileLibrary.h"
#include "antennalib/files/NgsCalibrationFile.h"

#include <fstream>
#include <sstream>

namespace rigwell::test {

inline std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline const std::string kNgsPath = "/usr/share/rtklib/ngs_abs.pcv";

// The shipped catalogue over the installed NGS file, plus a "Veradyn" set that calibrates the
// maker's antenna 97 on L1 from 10 to 80 degrees (1 mm per 5 degrees, 10 degrees at 1.25 mm).
inline std::unique_ptr<CalibrationFileLibrary> pageTestAntennas()
{
    std::vector<std::string> problems;
    auto catalogue = AntennaCatalogueFile::read(readText(RIGWELL_BINARY_DIR "/antenna/catalogue.txt"), "catalogue",
                                                problems);
    std::map<std::string, std::vector<AntennaCalibration>> sets;
    sets["NGS"] = NgsCalibrationFile::read(readText(kNgsPath), kNgsPath, problems);
    AntennaCalibration own{"VRDH20INT", "NONE", "", {}};
    own.model.l1 = {1.25f, -0.35f, 60.05f, {}, 10, 80, 5};
    for (int e = 10; e <= 80; e += 5)
        own.model.l1.corrections.push_back(e == 10 ? 1.25f : static_cast<float>(e) / 5.0f);
    sets["Veradyn"] = {own};
    return std::make_unique<CalibrationFileLibrary>(catalogue, sets, problems);
}

class AntennaPagesTest : public EditorFixture {
protected:
    AntennaPagesTest() { registry = standardPageRegistry(antennas.get()); }

    // A new file of the device type with the page added from the Available list.
    template <typename Page>
    Page& addPage(DeviceType type, const std::string& title)
    {
        auto& w = openNew(type);
        w.availableList().click(find(w.availableList(), title));
        w.add();
        return *static_cast<Page*>(w.currentPage());
    }

    // Leaves the page, so that the window stores it.
    void leave() { window->contentsList().click(0); }

    static std::vector<std::string> itemTexts(const ChoiceList& list)
    {
        std::vector<std::string> out;
        for (const ChoiceItem& item : list.items())
            out.push_back(item.text);
        return out;
    }
    static std::string selected(const ChoiceList& list)
    {
        return list.selectedItem() != nullptr ? list.selectedItem()->text : std::string("(none)");
    }

    std::unique_ptr<CalibrationFileLibrary> antennas = pageTestAntennas();
};

}  // namespace rigwell::test
