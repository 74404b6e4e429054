#pragma once
// The calls into the host activity, the app's main class.

class HostActivity {
  public:
    // Opens the game's page in the store; answers whether it did (false when the host cannot).
    static bool gotoGooglePlayAppDetail();
};
