// Screen metrics: every device is laid out as a phone on a 2048-wide design frame.
#pragma once

namespace GM {

class UI {
  public:
    static bool isPhone() { return true; }
    // 2048 times the platform's screen height / width, asked anew on each call.
    static float getDeviceHeight();
    // A tall screen: height / width below 0.5.
    static bool isPhoneX();
};

}  // namespace GM
