#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rigwell::cs {

// The projection kinds: their names, the EPSG method each stands for and the parameters each
// takes, written once; records, CSIBs, seeding, the transformer and the report read this table.
class ProjectionCatalog {
public:
    enum class Unit { Angle, Length, Scale };

    struct Parameter {
        const char* name;      // our parameter name ("Scale Factor", ...)
        int epsgCode;          // the EPSG parameter it stands for
        const char* epsgName;
        Unit unit;
        double defaultValue;
    };

    struct Projection {
        std::int32_t kind;
        const char* name;
        int epsgMethod;  // 0: no EPSG method, no projection maths
        const char* epsgMethodName;
        std::vector<Parameter> parameters;
    };

    static const std::vector<Projection>& projections();
    static const Projection* byKind(std::int32_t kind);
    static const Projection* byEpsgMethod(int method);
    static const Parameter* parameter(const Projection& projection, const std::string& name);

    // Why the values cannot describe a zone of the kind, naming the parameter ("Central Latitude
    // is 95 degrees, outside -90 to 90"); empty when they can. `value` gives a parameter's value
    // (radians, metres or unity) by name. Every reader of zones asks this one rule.
    static std::string parameterProblem(std::int32_t kind, const std::function<double(const char*)>& value);
};

}  // namespace rigwell::cs
