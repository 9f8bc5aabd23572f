/*
 * Declares the component through which a caller picks a coordinate system record: it is given a
 * caller name, an option and a view, then run against a work area database, and it offers lookups
 * and choices by group, zone and site.
 */
#pragma once

#include "cscomponents/ICsSelect.h"

namespace rigwell::cs {

class CsSelect final : public ICsSelect {
public:
    static constexpr std::size_t kSearchLimit = 200;

    HResult setCallerName(const std::string& name) override;
    HResult setup(std::int32_t option) override;
    HResult setView(std::shared_ptr<ICsSelectionView> view) override;
    HResult run(IWorkAreaDatabase& database, std::int32_t flags, RecordPtr& chosen) override;

    std::vector<std::string> groups() const override;
    std::vector<ZoneEntry> zones(const std::string& group) const override;
    std::vector<ZoneEntry> search(const std::string& text) const override;
    HResult choose(const std::string& group, const std::string& zone) override;
    std::vector<std::string> sites() const override;
    HResult chooseSite(std::size_t index) override;
    RecordPtr chosen() const override { return chosen_; }

    const std::string& callerName() const { return caller_; }

private:
    std::string caller_;
    std::shared_ptr<ICsSelectionView> view_;
    // Not owned: run receives the database by reference, so its caller keeps it alive.
    IWorkAreaDatabase* database_ = nullptr;
    RecordPtr chosen_;
};

}  // namespace rigwell::cs
