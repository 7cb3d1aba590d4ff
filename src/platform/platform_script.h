#pragma once
// The automation script's `sdk` command, which drives the advertising service and analytics
// the way the screens do:
//   sdk level N            choose level N
//   sdk enter|pass|firstpass|fail|pause    the level-info analytics senders
//   sdk tool ID            a tool used
//   sdk sign DAY           the daily sign-in event
//   sdk gate ID [TYPE]     a gated placement request (TYPE defaults to "2"); the continuation
//                          that ends it is traced as {"kind": "sdk", "gate": "cbBack"|"failBack"}
//   sdk reward             a rewarded video with a handler that logs the result
//   sdk inters|inters2|banner|login|splash|exit
// Call once before the script is read.
void registerPlatformScriptCommands();
