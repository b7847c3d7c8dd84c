// Work spread over forked copies of the process: the game state is global, so each worker is a whole
// copy of it. Results come back by index, so the outcome does not depend on the number of workers.
#pragma once
#include <functional>
#include <string>
#include <vector>

void SetWorkers(int n);
int Workers();
// Runs fn(i) for i in 0..n-1 and returns the results in order. fn must leave the state as it found it
// only as far as later calls need (each worker runs its share one after another).
std::vector<std::string> ParallelMap(int n, const std::function<std::string(int)>& fn);
