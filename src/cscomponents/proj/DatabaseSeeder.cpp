#include "cscomponents/proj/DatabaseSeeder.h"

#include "cscomponents/KindCodes.h"
#include "cscomponents/proj/DatabaseSchema.h"
#include "cscomponents/proj/ProjContext.h"
#include "cscomponents/proj/ProjectionCatalog.h"
#include "cscomponents/proj/SqliteConnection.h"
#include "cscomponents/proj/SqliteStatement.h"

#include <proj_experimental.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <cctype>
#include <vector>

namespace rigwell::cs {

namespace {

struct DatumInfo {
    std::string name;
    std::string shortName;
    std::int32_t kind = kDatumWgs84Compatible;
    std::string ellipsoid;
    double a = 0.0;
    double b = 0.0;
    std::array<double, 7> towgs84{};
};

struct Candidate {
    int code = 0;
    std::string name;
    std::string area;
    const ProjectionCatalog::Projection* projection = nullptr;
    std::array<double, 4> region{};  // south, north, west, east
    bool regionKnown = false;
};

// The datum's Helmert transformation to WGS 84: the one PROJ would choose, or else the most
// accurate Helmert transformation among the direct ones (when the best is a grid, say).
bool helmertToWgs84(PJ_CONTEXT* ctx, PJ* geodetic, std::array<double, 7>& values)
{
    const char* options[] = {"ALLOW_INTERMEDIATE_CRS=NEVER", nullptr};
    ProjObject bound(proj_crs_create_bound_crs_to_WGS84(ctx, geodetic, options));
    if (bound) {
        ProjObject toWgs84(proj_crs_get_coordoperation(ctx, bound.get()));
        if (toWgs84 && proj_coordoperation_get_towgs84_values(ctx, toWgs84.get(), values.data(), 7, 0))
            return true;
    }
    ProjObject wgs84(proj_create_from_database(ctx, "EPSG", "4326", PJ_CATEGORY_CRS, 0, nullptr));
    PJ_OPERATION_FACTORY_CONTEXT* factory = proj_create_operation_factory_context(ctx, nullptr);
    if (!wgs84 || !factory) {
        proj_operation_factory_context_destroy(factory);
        return false;
    }
    proj_operation_factory_context_set_allow_use_intermediate_crs(ctx, factory, PROJ_INTERMEDIATE_CRS_USE_NEVER);
    proj_operation_factory_context_set_spatial_criterion(ctx, factory, PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    PJ_OBJ_LIST* operations = proj_create_operations(ctx, geodetic, wgs84.get(), factory);
    proj_operation_factory_context_destroy(factory);
    bool found = false;
    double bestAccuracy = 0.0;
    int count = operations ? proj_list_get_count(operations) : 0;
    for (int i = 0; i < count; ++i) {
        ProjObject operation(proj_list_get(ctx, operations, i));
        std::array<double, 7> candidate{};
        if (!operation || !proj_coordoperation_get_towgs84_values(ctx, operation.get(), candidate.data(), 7, 0))
            continue;
        double accuracy = proj_coordoperation_get_accuracy(ctx, operation.get());
        if (accuracy < 0)
            accuracy = 1.0e9;  // unknown accuracy ranks last
        if (!found || accuracy < bestAccuracy) {
            values = candidate;
            bestAccuracy = accuracy;
            found = true;
        }
    }
    proj_list_destroy(operations);
    return found;
}

std::optional<DatumInfo> datumOf(PJ_CONTEXT* ctx, PJ* geodetic)
{
    ProjObject datum(proj_crs_get_datum_forced(ctx, geodetic));
    if (!datum)
        return std::nullopt;
    ProjObject meridian(proj_get_prime_meridian(ctx, datum.get()));
    double meridianLongitude = 0.0;
    if (!meridian || !proj_prime_meridian_get_parameters(ctx, meridian.get(), &meridianLongitude, nullptr, nullptr) ||
        meridianLongitude != 0.0)
        return std::nullopt;
    ProjObject ellipsoid(proj_get_ellipsoid(ctx, datum.get()));
    DatumInfo info;
    int computed = 0;
    double inverseFlattening = 0.0;
    if (!ellipsoid ||
        !proj_ellipsoid_get_parameters(ctx, ellipsoid.get(), &info.a, &info.b, &computed, &inverseFlattening) ||
        !(info.b > 0.0) || info.b > info.a)
        return std::nullopt;
    info.ellipsoid = proj_get_name(ellipsoid.get()) ? proj_get_name(ellipsoid.get()) : "";
    info.name = proj_get_name(geodetic) ? proj_get_name(geodetic) : "";
    info.shortName = proj_get_name(datum.get()) ? proj_get_name(datum.get()) : "";
    if (info.shortName.find("World Geodetic System 1984") != std::string::npos)
        return info;

    if (!helmertToWgs84(ctx, geodetic, info.towgs84))
        return std::nullopt;
    bool translations = info.towgs84[0] != 0 || info.towgs84[1] != 0 || info.towgs84[2] != 0;
    bool rotations = std::any_of(info.towgs84.begin() + 3, info.towgs84.end(), [](double v) { return v != 0.0; });
    info.kind = rotations ? kDatumSevenParameter : translations ? kDatumThreeParameter : kDatumWgs84Compatible;
    return info;
}

// Grid axes in metres, east and north (south and west for a south-oriented method; any direction
// for the polar methods, whose axes are named after meridians).
bool metreAxes(PJ_CONTEXT* ctx, PJ* crs, const ProjectionCatalog::Projection& projection)
{
    ProjObject cs(proj_crs_get_coordinate_system(ctx, crs));
    if (!cs || proj_cs_get_axis_count(ctx, cs.get()) != 2)
        return false;
    std::string directions;
    for (int i = 0; i < 2; ++i) {
        const char* direction = nullptr;
        double factor = 0.0;
        const char* unit = nullptr;
        if (!proj_cs_get_axis_info(ctx, cs.get(), i, nullptr, nullptr, &direction, &factor, &unit, nullptr, nullptr) ||
            factor != 1.0 || !unit || std::strcmp(unit, "metre") != 0)
            return false;
        directions += std::string(direction ? direction : "") + " ";
    }
    bool polar = projection.kind == kPolarStereographicVariantA || projection.kind == kPolarStereographicVariantB;
    if (polar)
        return true;
    if (projection.kind == kTransverseMercatorSouthOriented)
        return directions == "west south ";
    return directions == "east north " || directions == "north east ";
}

bool readParameters(PJ_CONTEXT* ctx, PJ* conversion, const ProjectionCatalog::Projection& projection,
                    std::vector<std::pair<std::string, double>>& out)
{
    std::map<int, double> byCode;
    int count = proj_coordoperation_get_param_count(ctx, conversion);
    for (int i = 0; i < count; ++i) {
        const char* code = nullptr;
        double value = 0.0;
        double factor = 1.0;
        if (!proj_coordoperation_get_param(ctx, conversion, i, nullptr, nullptr, &code, &value, nullptr, &factor,
                                           nullptr, nullptr, nullptr, nullptr) ||
            !code)
            return false;
        byCode[std::atoi(code)] = value * factor;  // radians, metres, unity
    }
    for (const auto& p : projection.parameters) {
        auto it = byCode.find(p.epsgCode);
        if (it == byCode.end())
            return false;
        out.emplace_back(p.name, it->second);
    }
    // The two-parallel forms are symmetric in their parallels: keep the northern one as such.
    if (projection.kind == kLambertTwoParallels || projection.kind == kAlbersEqualArea) {
        auto first = std::find_if(out.begin(), out.end(), [](auto& v) { return v.first == kNorthernParallel; });
        auto second = std::find_if(out.begin(), out.end(), [](auto& v) { return v.first == kSouthernParallel; });
        if (first->second < second->second)
            std::swap(first->second, second->second);
    }
    return true;
}

void groupAndName(const Candidate& c, std::string& group, std::string& name)
{
    // "<datum> / UTM zone <number><N|S>"
    const std::string marker = " / UTM zone ";
    auto at = c.name.find(marker);
    if (at != std::string::npos && at > 0) {
        std::string zone = c.name.substr(at + marker.size());
        bool digits = zone.size() >= 2 && zone.size() <= 3 &&
                      std::all_of(zone.begin(), zone.end() - 1, [](unsigned char ch) { return std::isdigit(ch); });
        if (digits && (zone.back() == 'N' || zone.back() == 'S')) {
            group = std::string(zone.back() == 'N' ? "UTM North (" : "UTM South (") + c.name.substr(0, at) + ")";
            name = "Zone " + zone;
            return;
        }
    }
    group = c.area.substr(0, c.area.find(" - "));
    while (!group.empty() && (group.back() == '.' || group.back() == ' '))
        group.pop_back();
    if (group.empty())
        group = "Other";
    name = c.name;
}

}  // namespace

DatabaseSeeder::Outcome DatabaseSeeder::seed(sqlite3* db)
{
    Outcome outcome;
    ProjContext context;
    PJ_CONTEXT* ctx = context.get();
    if (!ctx) {
        outcome.error = "PROJ could not be started";
        return outcome;
    }
    if (sqlite3_exec(db, DatabaseSchema::kCreate, nullptr, nullptr, nullptr) != SQLITE_OK) {
        outcome.error = sqlite3_errmsg(db);
        return outcome;
    }

    PROJ_CRS_LIST_PARAMETERS* parameters = proj_get_crs_list_parameters_create();
    PJ_TYPE type = PJ_TYPE_PROJECTED_CRS;
    parameters->types = &type;
    parameters->typesCount = 1;
    parameters->allow_deprecated = 0;
    int count = 0;
    PROJ_CRS_INFO** list = proj_get_crs_info_list_from_database(ctx, "EPSG", parameters, &count);
    proj_get_crs_list_parameters_destroy(parameters);
    if (!list) {
        outcome.error = "the EPSG data of PROJ could not be read";
        return outcome;
    }
    std::vector<Candidate> candidates;
    for (int i = 0; i < count; ++i) {
        const PROJ_CRS_INFO& info = *list[i];
        if (!info.projection_method_name || !info.code)
            continue;
        const ProjectionCatalog::Projection* projection = nullptr;
        for (const auto& p : ProjectionCatalog::projections())
            if (p.epsgMethod != 0 && std::strcmp(p.epsgMethodName, info.projection_method_name) == 0)
                projection = &p;
        if (!projection)
            continue;
        Candidate c;
        c.code = std::atoi(info.code);
        c.name = info.name ? info.name : "";
        c.area = info.area_name ? info.area_name : "";
        c.projection = projection;
        c.regionKnown = info.bbox_valid != 0;
        double east = info.east_lon_degree < info.west_lon_degree ? info.east_lon_degree + 360.0 : info.east_lon_degree;
        c.region = {info.south_lat_degree, info.north_lat_degree, info.west_lon_degree, east};
        candidates.push_back(c);
    }
    proj_crs_info_list_destroy(list);
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.code < b.code; });

    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    SqliteStatement insertEllipsoid(db, "INSERT OR IGNORE INTO ellipsoids(name, semi_major, semi_minor) VALUES(?,?,?)");
    SqliteStatement insertDatum(db,
                                "INSERT OR IGNORE INTO datums(name, short_name, kind, ellipsoid_id, dx, dy, dz, rx, ry,"
                                " rz, ds) SELECT ?,?,?,id,?,?,?,?,?,?,? FROM ellipsoids WHERE name = ?");
    SqliteStatement insertGroup(db, "INSERT OR IGNORE INTO zone_groups(name) VALUES(?)");
    SqliteStatement insertZone(db,
                               "INSERT OR IGNORE INTO zones(group_id, name, short_name, area, code, projection_kind,"
                               " datum_id, region_set, min_lat, max_lat, min_lon, max_lon)"
                               " SELECT g.id, ?, ?, ?, ?, ?, d.id, ?, ?, ?, ?, ? FROM zone_groups g, datums d"
                               " WHERE g.name = ? AND d.name = ?");
    SqliteStatement insertParameter(db, "INSERT INTO zone_parameters(zone_id, name, value) VALUES(?,?,?)");
    if (!insertEllipsoid.valid() || !insertDatum.valid() || !insertGroup.valid() || !insertZone.valid() ||
        !insertParameter.valid()) {
        outcome.error = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return outcome;
    }

    // Zones seeded before are passed over before PROJ builds them: seeding again stays quick.
    std::set<std::int64_t> seeded;
    {
        SqliteStatement codes(db, "SELECT code FROM zones WHERE short_name LIKE 'EPSG:%'");
        while (codes.step())
            seeded.insert(codes.integer(0));
    }
    std::map<std::string, std::optional<DatumInfo>> datums;  // by geodetic CRS name
    bool ok = true;
    for (const auto& c : candidates) {
        if (seeded.count(c.code))
            continue;
        std::string code = std::to_string(c.code);
        ProjObject crs(proj_create_from_database(ctx, "EPSG", code.c_str(), PJ_CATEGORY_CRS, 0, nullptr));
        if (!crs || !metreAxes(ctx, crs.get(), *c.projection))
            continue;
        ProjObject conversion(proj_crs_get_coordoperation(ctx, crs.get()));
        const char* methodCode = nullptr;
        if (!conversion || !proj_coordoperation_get_method_info(ctx, conversion.get(), nullptr, nullptr, &methodCode) ||
            !methodCode || std::atoi(methodCode) != c.projection->epsgMethod)
            continue;
        std::vector<std::pair<std::string, double>> values;
        if (!readParameters(ctx, conversion.get(), *c.projection, values))
            continue;
        ProjObject geodetic(proj_crs_get_geodetic_crs(ctx, crs.get()));
        if (!geodetic || !proj_get_name(geodetic.get()))
            continue;
        std::string geodeticName = proj_get_name(geodetic.get());
        auto found = datums.find(geodeticName);
        if (found == datums.end())
            found = datums.emplace(geodeticName, datumOf(ctx, geodetic.get())).first;
        if (!found->second)
            continue;
        const DatumInfo& datum = *found->second;

        ok = ok && insertEllipsoid.bind(1, datum.ellipsoid).bind(2, datum.a).bind(3, datum.b).run();
        insertDatum.bind(1, datum.name).bind(2, datum.shortName).bind(3, datum.kind);
        for (int i = 0; i < 7; ++i)
            insertDatum.bind(4 + i, datum.towgs84[static_cast<std::size_t>(i)]);
        ok = ok && insertDatum.bind(11, datum.ellipsoid).run();

        std::string group;
        std::string name;
        groupAndName(c, group, name);
        ok = ok && insertGroup.bind(1, group).run();
        insertZone.bind(1, name).bind(2, "EPSG:" + code).bind(3, c.area).bind(4, c.code).bind(5, c.projection->kind);
        insertZone.bind(6, c.regionKnown ? 1 : 0);
        for (int i = 0; i < 4; ++i)
            insertZone.bind(7 + i, c.regionKnown ? c.region[static_cast<std::size_t>(i)] : -1.0);
        ok = ok && insertZone.bind(11, group).bind(12, datum.name).run();
        if (!ok)
            break;
        if (sqlite3_changes(db) == 0)
            continue;  // seeded before
        std::int64_t zoneId = sqlite3_last_insert_rowid(db);
        for (const auto& [parameter, value] : values)
            ok = ok && insertParameter.bind(1, zoneId).bind(2, parameter).bind(3, value).run();
        ++outcome.zonesAdded;
    }
    if (!ok) {
        outcome.error = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return outcome;
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        outcome.error = sqlite3_errmsg(db);
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

DatabaseSeeder::Outcome DatabaseSeeder::createSeeded(const std::string& path)
{
    namespace fs = std::filesystem;
    Outcome outcome;
    std::error_code error;
    fs::path target(path);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), error);
    // A name of its own, so that two programs seeding at once never share a half-written file.
    std::string temporary = path + ".seeding-" + std::to_string(std::random_device{}());
    fs::remove(temporary, error);
    {
        SqliteConnection db;
        if (!db.open(temporary, true, true)) {
            outcome.error = "cannot create " + temporary;
            return outcome;
        }
        outcome = seed(db.get());
    }
    if (outcome.ok) {
        fs::rename(temporary, target, error);
        if (error) {
            outcome.ok = false;
            outcome.error = error.message();
        }
    }
    if (!outcome.ok)
        fs::remove(temporary, error);
    return outcome;
}

}  // namespace rigwell::cs
