#pragma once

// A run spread over the processes of an MPI job (mpirun -np N): the first
// process (rank 0) leads, running the program as usual, and deals out the
// shares of every whole sweep to the others, which count them with their
// own workers until the leader ends. Outside an MPI job, or in a build
// without MPI, the program runs alone.

#include <functional>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/shares.h"

// Another process of the job failed; the message is one line.
struct ClusterError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Returns lead's status in the leading process, handing it the dealer of
// the other processes (nullptr when it runs alone), and 0 in the others
// once they have served the leader. `engine` is this process's own.
int run_on_cluster(const Engine& engine,
                   const std::function<int(ShareDealer* dealer)>& lead);
