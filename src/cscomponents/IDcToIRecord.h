#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/IComponent.h"
#include "cscomponents/IRecord.h"

#include <string>

namespace rigwell::cs {

// Reads a DC file (docs/formats/dc.md) into a zone-based site of the group
// "Projection from Data Collector". Failures give the 0x80041Axx codes and no record.
class IDcToIRecord : public IComponent {
public:
    virtual HResult import(const std::string& path, RecordPtr& record) = 0;
};

}  // namespace rigwell::cs
