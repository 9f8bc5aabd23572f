#include "shell/ProgramAntennas.h"

#include "base/SettingsStore.h"
#include "platform/InstallLayout.h"
#include "base/SettingsEntries.h"

namespace rigwell {

std::unique_ptr<CalibrationFileLibrary> loadProgramAntennas(const SettingsStore& settings)
{
    return CalibrationFileLibrary::load(
        {InstallLayout::antennaCatalogue(),
         CalibrationFileLibrary::calibrationFileList(setting::kCalibrationFiles.value(settings))});
}

}  // namespace rigwell
