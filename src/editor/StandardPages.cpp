#include "editor/FilePage.h"
#include "editor/GeneralPage.h"
#include "editor/PageRegistry.h"

#include <memory>

namespace rigwell {

// Every page the program has, by record type. A page kind that is built adds its line here.
const PageRegistry& standardPageRegistry()
{
    static const PageRegistry registry = [] {
        PageRegistry pages;
        pages.add(recordtype::kFileControl, [](PageHost& host) { return std::make_unique<FilePage>(host); });
        pages.add(recordtype::kGeneralControls, [](PageHost& host) { return std::make_unique<GeneralPage>(host); });
        return pages;
    }();
    return registry;
}

}  // namespace rigwell
