#pragma once

#include <cstdint>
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
};

}  // namespace rigwell::cs
