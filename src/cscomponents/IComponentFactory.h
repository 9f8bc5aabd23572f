#pragma once

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/IComponent.h"

#include <memory>
#include <string>

namespace rigwell::cs {

// Creates components by ProgID (ProgIds.h). An unknown ProgID gives kClassNotRegistered; tests pass
// factories that fail on purpose to reach the creation-failure paths.
class IComponentFactory {
public:
    virtual ~IComponentFactory() = default;

    virtual HResult create(const std::string& progId, std::shared_ptr<IComponent>& out) = 0;

    // Creates and casts; a component without interface T gives kNoInterface and no object.
    template <typename T>
    HResult createAs(const std::string& progId, std::shared_ptr<T>& out)
    {
        out.reset();
        std::shared_ptr<IComponent> object;
        HResult result = create(progId, object);
        if (failed(result))
            return result;
        out = std::dynamic_pointer_cast<T>(object);
        return out ? result : kNoInterface;
    }
};

}  // namespace rigwell::cs
