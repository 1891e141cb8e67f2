#pragma once
// The headless runner's commands for the outside services:
//
//   network off|wifi|carrier|system          reachability (system: the machine's own again)
//   ads A banner|interstitial|rewardedVideo fill|nofill    later loads of network A
//   ads B interstitial|rewardedVideo ready|notready [location]
//   ads C <placement> ready|notready
//   ads close|finish|skip|click              end the full-screen ad on screen
//   ads tap                                  tap the newest banner on screen
//   ads display <seconds>                    how long an ad stays up with no presenter
//   ads shown <A|B|C> <kind> <count>         check: times that ad was put on screen
//   ads onscreen <A|B|C> <kind> | none       check: what is on screen now
//   push open                                tap the newest shown notification
//   push delivered <count>                   check: notifications received so far
//   link opened <url>                        check: the URL was handed to the browser
//   web serve <url prefix> <data folder>     answer those URLs from files of the data folder
//
// A runner that reads "expect ads shown C rewardedVideo 1" hands the words after "expect" to
// the command named by the first of them.

namespace eng {

void registerServiceScriptCommands();

}  // namespace eng
