#pragma once

// How many processors this process may run on: the affinity mask it was started with (a
// `taskset`, a container's CPU set), not the machine's count. At least one. Every place that
// starts workers takes its count from here, so a process pinned to two cores starts two.
int usableProcessorCount();

// The number of workers for a job that could use up to wanted of them: at most the usable
// processors and at most cap, at least one.
int workerCount(long long wanted, int cap);
