/*
 * Loads the antenna library from the installed catalogue and the calibration files listed in the
 * settings, keeping no state of its own.
 */
#include "shell/ProgramAntennas.h"

#include "base/SettingsStore.h"
#include "platform/InstallLayout.h"

namespace rigwell {

std::unique_ptr<CalibrationFileLibrary> loadProgramAntennas(const SettingsStore& settings)
{
    return CalibrationFileLibrary::load(
        {InstallLayout::antennaCatalogue(),
         CalibrationFileLibrary::calibrationFileList(settings.string("Antenna", "Calibration Files"))});
}

}  // namespace rigwell
