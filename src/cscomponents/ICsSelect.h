#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/IComponent.h"
#include "cscomponents/IRecord.h"
#include "cscomponents/IWorkAreaDatabase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rigwell::cs {

class ICsSelect;

// What shows the selection wizard (the Qt view, or a script in tests): it walks the model's groups,
// zones and search, calls choose and returns true, or returns false when the user gives up.
class ICsSelectionView {
public:
    virtual ~ICsSelectionView() = default;
    virtual bool runWizard(ICsSelect& model) = 0;
};

// The selection wizard's model: groups and then zones of a database, with a search by name or EPSG
// code, giving the chosen zone as a record.
class ICsSelect : public IComponent {
public:
    virtual HResult setCallerName(const std::string& name) = 0;
    // Accepts -1 (all kinds of system) and 0 (no restriction on the datum); other values are
    // kInvalidArgument.
    virtual HResult setup(std::int32_t option) = 0;
    virtual HResult setView(std::shared_ptr<ICsSelectionView> view) = 0;

    // Runs the wizard over the database; kInvalidArgument when the user gave up, kUnexpected without
    // a view. On success `chosen` is the chosen zone.
    virtual HResult run(IWorkAreaDatabase& database, std::int32_t flags, RecordPtr& chosen) = 0;

    // The model, valid during run.
    virtual std::vector<std::string> groups() const = 0;
    virtual std::vector<ZoneEntry> zones(const std::string& group) const = 0;
    virtual std::vector<ZoneEntry> search(const std::string& text) const = 0;
    virtual HResult choose(const std::string& group, const std::string& zone) = 0;  // kNoSuchRecord
    // The sites saved in the database, by name, in the order they were added.
    virtual std::vector<std::string> sites() const = 0;
    virtual HResult chooseSite(std::size_t index) = 0;  // kNoSuchEntry past the end
    // What choose or chooseSite chose last (the wizard shows its area before it finishes); none
    // before the first choice.
    virtual RecordPtr chosen() const { return nullptr; }
};

}  // namespace rigwell::cs
