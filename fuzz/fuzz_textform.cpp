// libFuzzer target over the text form of application files (rigwell-cli import): arbitrary bytes as
// JSON text, read and imported. Neither may crash; what the reader takes it writes back as JSON that
// reads into the same tree; and a text that imports without a refusal gives a file that the file
// reader takes whole: its own text imports again, into the same bytes.
#include "FuzzSupport.h"

#include "appfile/ApplicationFile.h"
#include "appfile/ApplicationFileText.h"
#include "appfile/Container.h"
#include "platform/JsonText.h"

#include <cmath>
#include <string>

namespace {

using namespace rigwell;
using namespace rigwell::fuzz;

// Reals that are no number do not come back from JSON (it has no word for them), nor does -0 as -0.
bool plainReals(const TextNode& node)
{
    if (node.kind == TextNode::Kind::Real && (!std::isfinite(node.real) || node.real == 0.0))
        return false;
    for (const TextNode& item : node.items)
        if (!plainReals(item))
            return false;
    return true;
}

std::optional<std::vector<std::uint8_t>> imported(const TextNode& document)
{
    ApplicationFile file(fixedTime);
    const auto report = ApplicationFileText::importFile(document, file);
    if (!report.refusals.empty())
        return std::nullopt;
    QuietDialogs dialogs;
    Container container(file, dialogs);
    return container.writeFileImage();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto document = fromJson(text({data, size}), error);
    if (!document) {
        require(!error.empty());
        return 0;
    }
    if (plainReals(*document)) {
        const auto again = fromJson(toJson(*document), error);
        require(again.has_value() && *again == *document);
    }
    const auto bytes = imported(*document);
    if (!bytes)
        return 0;
    QuietDialogs dialogs;
    ApplicationFile reread(fixedTime);
    Container reader(reread, dialogs);
    require(reader.readImage(*bytes));
    const auto again = imported(ApplicationFileText::exportFile(reread));
    require(again.has_value() && *again == *bytes);
    return 0;
}
