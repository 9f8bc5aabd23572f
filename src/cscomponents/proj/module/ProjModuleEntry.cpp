#include "cscomponents/proj/ProjComponents.h"

// The one symbol librigwell-cs-proj.so exports: the components that compute with PROJ.
extern "C" __attribute__((visibility("default"))) rigwell::cs::ProjComponents* rigwell_cs_proj_components()
{
    return &rigwell::cs::linkedProjComponents();
}
