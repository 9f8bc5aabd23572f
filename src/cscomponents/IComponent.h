#pragma once

namespace rigwell::cs {

// Base of everything the component factory creates; the factory hands out shared pointers to it and
// callers cast to the interface they asked for (IComponentFactory::createAs).
class IComponent {
public:
    virtual ~IComponent() = default;
};

}  // namespace rigwell::cs
