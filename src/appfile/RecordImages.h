#pragma once

#include <array>
#include <cstdint>

namespace rigwell {

// Caller-side record images, byte 0 the type, byte 1 the data length, as the record set exchanges
// them (multi-byte fields in host order). Sizes are those of the record set's slots.
using FileControlImage = std::array<std::uint8_t, 4>; // version, device type, start flag, settings flag
using FileStorageImage = std::array<std::uint8_t, 15>;
using GeneralControlsImage = std::array<std::uint8_t, 24>; // byte 23 never reaches a file
using SerialPortImage = std::array<std::uint8_t, 8>;
using ReferenceNodeImage = std::array<std::uint8_t, 39>; // 4-byte base, bytes 4 to 38 the extension
using OperationalAlarmsImage = std::array<std::uint8_t, 4>;
using DataLoggingImage = std::array<std::uint8_t, 20>;
using SvEnableImage = std::array<std::uint8_t, 58>;
using GlonassSvEnableImage = std::array<std::uint8_t, 26>;
using OutputMessageImage = std::array<std::uint8_t, 10>;
using AntennaImage = std::array<std::uint8_t, 14>;
using DeviceControlImage = std::array<std::uint8_t, 15>;
using StaticKinematicImage = std::array<std::uint8_t, 3>;
using TimedActivationImage = std::array<std::uint8_t, 10>;
using RtcmInputImage = std::array<std::uint8_t, 8>;
using ChannelControlImage = std::array<std::uint8_t, 4>;
using WaasImage = std::array<std::uint8_t, 26>;
using TestModeImage = std::array<std::uint8_t, 4>;
using ShutdownImage = std::array<std::uint8_t, 4>;
using CmrInputImage = std::array<std::uint8_t, 5>;
using NmeaHeadingAdjustmentImage = std::array<std::uint8_t, 7>;
using RtkNetworkImage = std::array<std::uint8_t, 9>;
using CustomAntennaModelImage = std::array<std::uint8_t, 197>; // length byte 107, 151 or 195
using ReceiverModeImage = std::array<std::uint8_t, 12>;
using PositionModeImage = std::array<std::uint8_t, 8>;

// Header of a coordinate system record (types 15 and 39): the type byte, then the length of the
// data block as a 16-bit number in host order (at most 32767).
using CoordinateSystemHeader = std::array<std::uint8_t, 3>;

inline constexpr std::uint16_t kMaxCoordinateSystemLength = 32767;

} // namespace rigwell
