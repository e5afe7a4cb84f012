#pragma once
// How the C library's allocator hands memory back to the system.

// Called first in main, before any thread starts. Large blocks (archives,
// packages, report buffers, print pages) are taken from the heap and the free
// top of the heap is kept up to a limit, instead of each such block being
// mapped and unmapped, or the heap shrunk, on every free: in a process with
// threads (Qt's, the database engine's) each unmapping stops every processor
// the process ran on to flush its address cache, which cost more than the
// work itself in the archive checks and imports. What is freed is still used
// again by the program; the limit keeps an idle program from holding more
// than a few tens of megabytes it no longer needs.
void UstawAlokatorPamieci();

// The free memory of the heap handed back to the system, wherever it lies
// (not only at its top): called when a window that held much (hundreds of
// megabytes of rows) closes, so that the program does not keep it.
void OddajPamiec();
