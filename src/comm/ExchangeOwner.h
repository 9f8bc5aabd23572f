#pragma once

#include <memory>

namespace rigwell {

// A window (or its display-free model) that starts exchanges and receives their ending.
// The notification is posted; it is delivered only while the owner still exists.
class ExchangeOwner {
public:
    ExchangeOwner() = default;
    ExchangeOwner(const ExchangeOwner&) = delete;
    ExchangeOwner& operator=(const ExchangeOwner&) = delete;
    virtual ~ExchangeOwner() = default;

    // The result code of the exchange that ended (0 success, 10 failure already reported, ...).
    virtual void exchangeEnded(int code) = 0;

    std::weak_ptr<const int> lifeToken() const { return token_; }

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace rigwell
