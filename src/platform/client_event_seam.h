#pragma once
// SDKManager's use of the client event channel (ReturnGame): it listens before its first frame
// and raises the event just before a rewarded video.
class SDKManager;

struct ClientEventSeam {
  static void registerReturnGame(SDKManager* m);
  static void unregisterReturnGame(SDKManager* m);
  static void dispatchReturnGame();
};
