#pragma once
// How the process takes memory from the system.

// Large blocks (pictures) are mapped on their own and go back to the system
// when freed, instead of staying in the heap: a photo's snapshots come and go
// by the dozen, and a heap grown by them never shrinks.
void ReturnLargeBlocksToSystem();
