/*
 * Enters each page in the host's counter for its record type during construction and takes it out
 * in the destructor, so the host must outlive its pages.
 */
#include "editor/MultiInstancePage.h"

namespace rigwell {

MultiInstancePage::MultiInstancePage(PageHost& host, std::uint16_t templateNumber, std::string title,
                                     RecordType recordType)
    : RecordPage(host, templateNumber, std::move(title), recordType, host.pageCounters().enter(recordType))
{
}

MultiInstancePage::~MultiInstancePage()
{
    host().pageCounters().leave(recordType());
}

int MultiInstancePage::instanceCount() const
{
    return host().pageCounters().count(recordType());
}

}  // namespace rigwell
