#pragma once

#include "cscomponents/IWorkAreaDatabase.h"
#include "cscomponents/proj/SqliteConnection.h"

#include <vector>

namespace rigwell::cs {

class WorkAreaDatabase;

// The sites of a WorkAreaDatabase: those of the file and those added since it was opened.
class SiteCollection final : public ISiteCollection {
public:
    HResult add(const RecordPtr& site) override;
    std::size_t count() const override { return sites_.size(); }
    CsResult<RecordPtr> item(std::size_t index) const override;

private:
    friend class WorkAreaDatabase;
    std::vector<RecordPtr> sites_;
    std::size_t saved_ = 0;  // the first sites_ that are in the file
};

class WorkAreaDatabase final : public IWorkAreaDatabase {
public:
    HResult open(const std::string& path) override;
    std::string path() const override { return path_; }
    std::vector<std::string> zoneGroups() const override;
    std::vector<ZoneEntry> zones(const std::string& group) const override;
    std::vector<ZoneEntry> searchZones(const std::string& text, std::size_t limit) const override;
    CsResult<RecordPtr> findZone(const std::string& group, const std::string& zone) const override;
    CsResult<RecordPtr> findDatum(const std::string& name) const override;
    CsResult<RecordPtr> findGeoid(const std::string& name) const override;
    ISiteCollection* sites() override { return db_.get() ? &sites_ : nullptr; }
    HResult saveTo(const std::string& path) override;

    // Why the last open failed, for messages that name both layout versions.
    const std::string& lastError() const { return lastError_; }

private:
    RecordPtr datumById(std::int64_t id) const;
    RecordPtr geoidById(std::int64_t id) const;
    HResult writeSites(sqlite3* db);

    SqliteConnection db_;
    std::string path_;
    SiteCollection sites_;
    std::string lastError_;
};

}  // namespace rigwell::cs
