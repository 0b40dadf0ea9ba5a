// A build without MPI: every run is one process.
#include "cluster/cluster_run.h"

int run_on_cluster(const Engine& /*engine*/,
                   const std::function<int(ShareDealer* dealer)>& lead) {
  return lead(nullptr);
}
