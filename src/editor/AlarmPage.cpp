/*
 * Puts two check boxes on the page's panel and binds each to its own alarm field of the record.
 */
#include "editor/AlarmPage.h"

#include "editor/Form.h"

namespace rigwell {

AlarmPage::AlarmPage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    Form form(panel());
    bindCheck(form.check("pdopAlarm", "PDOP exceeding mask alarm"), FieldId::AlarmPdopMask);
    bindCheck(form.check("kinematicAlarm", "Kinematic continuity loss alarm"), FieldId::AlarmKinematicLoss);
}

}  // namespace rigwell
