#pragma once
// The controls of the two control bars, with their ids, texts and order.

namespace framework {
class DialogBar;
}

namespace app {

// S Swp, Run/Stp, rate, trigger mode and source lists, Erase, Loc, the location buttons, Log.
void BuildSweepControlBar(framework::DialogBar& bar);
// CH 1 with its V/div and coupling lists, CH 2 with its lists.
void BuildChannelControlBar(framework::DialogBar& bar);

} // namespace app
