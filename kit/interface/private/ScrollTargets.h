// Which scroll bars target which view. Kit-internal.
#pragma once

#include "InterfaceDefs.h"

class BScrollBar;
class BView;

namespace kit {

BScrollBar* scroll_bar_of(const BView* target, orientation direction);
// The view scrolled: its bars take its scroll position as their values.
void sync_scroll_bars(const BView* target);
// The view is going away: its bars no longer target it.
void forget_scroll_target(const BView* target);

} // namespace kit
