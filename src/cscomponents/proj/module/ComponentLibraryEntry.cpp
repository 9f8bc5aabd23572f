#include "cscomponents/proj/ComponentLibrary.h"

// The one symbol librigwell-cs.so exports; everything else in it stays its own.
extern "C" __attribute__((visibility("default"))) rigwell::cs::IComponentLibrary* rigwell_cs_library()
{
    static rigwell::cs::ComponentLibrary library;
    return &library;
}
