// The K-cycle of a Hierarchy, applied to k vectors at once.  On every inner
// level: a backward Gauss-Seidel sweep from zero, the residual restricted
// to the coarse nodes, a coarse correction prolonged back, and a forward
// Gauss-Seidel sweep, so that the cycle is symmetric.  Where the cycle
// modules repeat the coarse cycle ("repeat" 2), or the coarse level has at
// most half the entries, on the first two coarse levels below the
// eliminations, the coarse correction is two steps of flexible
// conjugate gradients on the coarse level, each preconditioned by the
// coarse level's own K-cycle, so the coarse error is minimised in the
// coarse matrix's norm rather than only reduced.  A last level is solved by
// its factor or its weights.  A level whose rows are not stored upper
// triangular (a Hierarchy not made by ladder_build) is smoothed by the
// cycle modules' Jacobi sweeps instead.
#ifndef KELVARA_SOLVER_KCYCLE_H
#define KELVARA_SOLVER_KCYCLE_H

#include "../multigrid/levels.h"
#include "interrupt.h"
#include "pages.h"

#include <cstddef>
#include <vector>

class kcycle {
public:
  // Workspaces for blocks of k vectors over the levels (validated).
  // elim marks the levels that are exact eliminations (smoothed by their
  // own weights, 1/d on the vertices taken out and 0 elsewhere).
  kcycle(const std::vector<LevelRecord> &levels, const std::vector<char> &elim, std::size_t k,
         const kelvara::interrupt_poll &stop);
  kcycle(const kcycle &) = delete;
  kcycle &operator=(const kcycle &) = delete;
  // Z = the cycle applied to R, blocks of the finest order times k; fails
  // with "kelvara:interrupted" when the host asks to stop.
  void apply(const Real *r, Real *z);
  // True when level l is inner and its rows are stored upper triangular.
  bool upper(std::size_t l) const { return sp_[l].dinv != nullptr; }

private:
  struct space {
    Real *t;                  // sweep scratch, n*k
    Real *rc, *c1, *v1, *c2;  // coarse right-hand side, first result, A*c1, second result
    Real *dinv;               // 1 ./ diagonal, or null where rows are not upper
    double *d;                // the level's scalars of its two steps, 6 per column
    double *co;               // the coefficients of c1 and c2, 2 per column
  };
  static void layout(const std::vector<LevelRecord> &levels, std::size_t k, Real *m, double *d,
                     space *sp, double **w, std::size_t *reals, std::size_t *doubles);
  static std::size_t size(const std::vector<LevelRecord> &levels, std::size_t k, bool doubles);
  void visit(std::size_t l, const Real *b, const Real *v, const double *s, Real *x);
  void coarse(std::size_t m);
  const std::vector<LevelRecord> &lv_;
  std::size_t k_;
  const kelvara::interrupt_poll &stop_;
  std::vector<space> sp_;
  std::vector<char> two_;                 // two coarse steps on each level, or one
  std::vector<char> elim_;                // the levels that are exact eliminations
  kelvara::pages<Real> mem_;             // every level's vectors
  kelvara::pages<double> dmem_;          // their scalars, and the factored level's work block
  double *w_ = nullptr;
};

#endif
