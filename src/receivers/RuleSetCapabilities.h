#pragma once

#include "receivers/ReceiverCapabilities.h"

namespace rigwell {

// The rule sets of every receiver family, answered from the rule tables in the .cpp. Rule set 7
// derives from rule set 5: it keeps its own code and answers every question as 5 does.
class RuleSetCapabilities final : public ReceiverCapabilities {
public:
    // ruleSet must be one of the rule set codes (ruleSetOf of some device type).
    RuleSetCapabilities(int ruleSet, DeviceType deviceType, InternalOnlyQuery internalOnly);

    bool allows(int recordType, int optionKind, int value, int arg4, int arg5) const override;
    CsibVersionRange csibVersionRange(int unused = 0) const override;

private:
    bool internalOnly() const { return internalOnly_ && internalOnly_(); }

    bool allowsRecordType(int recordType) const;
    bool allowsOutputMessage(int optionKind, int value, int arg4, int arg5) const;
    bool allowsOutputFrequency(int code, int subtype, int messageType) const;

    int rules_;  // the rule set whose answers this one gives
    InternalOnlyQuery internalOnly_;
};

}  // namespace rigwell
