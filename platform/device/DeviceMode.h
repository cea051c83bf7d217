#pragma once

namespace platform {

/// Whether device services reach the desktop (browser, clipboard) or only record what was asked,
/// as tests and the headless runner need.
enum class DeviceMode { Live, Recording };

}  // namespace platform
