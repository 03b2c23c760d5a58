// What a line of an entry that the repair of a misaligned log touched
// (LogHistory::IsDamaged) gets after its own text, in the log window and the
// report's list: its times say nothing sure.
#pragma once

constexpr char kDamagedMark[] = " (damaged)";
