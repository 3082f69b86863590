#include "kcycle.h"

#include "block.h"
#include "gateway.h"
#include "sweep.h"

#include <cmath>

namespace {

bool direct(const LevelRecord &V) { return V.islast == 1 && V.iterative == 0; }
bool last(const LevelRecord &V, std::size_t l, std::size_t L)
{
  return direct(V) || V.iterative == 1 || l + 1 >= L;
}

// True when every row of level matrix A holds its diagonal first and then
// only entries right of it, as ladder_build stores them.
bool upper_rows(const SparseRows<Real> &A)
{
  for (std::size_t i = 0; i < A.n; ++i)
    for (std::uint32_t p = A.ia[i] + 1; p < A.ia[i + 1]; ++p)
      if (A.ja[p] <= i)
        return false;
  return true;
}

} // namespace

// Lays the vectors of each level out one after another, for blocks of k:
// sweep scratch and the inverse diagonal on every inner level and a last
// one of diagonal scaling; a coarse
// right-hand side and result on every coarser one, and two more vectors
// and eight scalars a column where the coarse level is itself inner; the
// factored level's work block.  *reals and *doubles count what they take;
// where sp is given, its spaces and *w point into m and d.
void kcycle::layout(const std::vector<LevelRecord> &levels, std::size_t k, Real *m, double *d,
                    space *sp, double **w, std::size_t *reals, std::size_t *doubles)
{
  std::size_t r = 0, q = 0;
  for (std::size_t l = 0; l < levels.size(); ++l) {
    const LevelRecord &V = levels[l];
    const std::size_t n = std::size_t(V.A.n) * k;
    const bool end = last(V, l, levels.size());
    auto take = [&](Real *&v, std::size_t len) {
      if (sp)
        v = m + r;
      r += len;
    };
    space none{}, &s = sp ? sp[l] : none;
    if (!end || V.iterative == 1) {
      take(s.t, n);
      take(s.dinv, V.A.n);
    }
    if (!end) {
      if (sp)
        s.d = d + q;
      q += 6 * k;
    }
    if (l > 0) {
      if (sp)
        s.co = d + q;
      q += 2 * k;
      take(s.rc, n);
      take(s.c1, n);
      if (!end) {
        take(s.v1, n);
        take(s.c2, n);
      }
    }
    if (direct(V)) {
      if (sp)
        *w = d + q;
      q += std::size_t(V.chol.ld.n) * k;
    }
    if (end)
      break;
  }
  *reals = r;
  *doubles = q;
}

std::size_t kcycle::size(const std::vector<LevelRecord> &levels, std::size_t k, bool doubles)
{
  std::size_t r = 0, q = 0;
  layout(levels, k, nullptr, nullptr, nullptr, nullptr, &r, &q);
  return doubles ? q : r;
}

kcycle::kcycle(const std::vector<LevelRecord> &levels, const std::vector<char> &elim,
               std::size_t k, const kelvara::interrupt_poll &stop)
    : lv_(levels), k_(k), stop_(stop), sp_(levels.size(), space{}), two_(levels.size(), 0),
      elim_(elim),
      mem_(size(levels, k, false)), dmem_(size(levels, k, true))
{
  if (!mem_ || !dmem_)
    kelvara::fail("Out of memory");
  std::size_t r = 0, q = 0;
  layout(levels, k, mem_.get(), dmem_.get(), sp_.data(), &w_, &r, &q);
  const std::size_t L = levels.size();
  // Gauss-Seidel's inverse diagonal where the rows allow the sweeps (on
  // every inner level, and on a last level of diagonal scaling)
  for (std::size_t l = 0; l < L && (!last(levels[l], l, L) || levels[l].iterative == 1); ++l) {
    const SparseRows<Real> &A = levels[l].A;
    if (elim[l] || !upper_rows(A)) {
      sp_[l].dinv = nullptr;
      continue;
    }
    for (std::size_t i = 0; i < A.n; ++i) {
      const double x = 1.0 / static_cast<double>(A.a[A.ia[i]]);
      sp_[l].dinv[i] = static_cast<Real>(std::isfinite(x) ? x : 0.0);
    }
  }
  // two steps on the first two coarse levels below the eliminations where
  // the Hierarchy repeats its cycle, or where such a level has at most half
  // the entries of the level above, so that the work of each level stays
  // below that of the level above it; one step further down, where the
  // levels are small and a second step gains no iteration (a 3-D grid of
  // 10^6 unknowns takes as many with two steps on all seven levels)
  for (std::size_t l = 1, top = 0; l < L; ++l) {
    const LevelRecord &U = levels[l - 1], &V = levels[l];
    const double above = U.A.ia[U.A.n], here = V.A.ia[V.A.n];
    if (elim[l - 1])
      top = l;
    two_[l] = (U.repeat >= 2 || above >= 2 * here) && !last(V, l, L) && sp_[l].dinv &&
              l - top <= 2;
  }
}

void kcycle::apply(const Real *r, Real *z) { visit(0, r, nullptr, nullptr, z); }

// X = the cycle of level l on B - S.*V (V null: B).
void kcycle::visit(std::size_t l, const Real *b, const Real *v, const double *s, Real *x)
{
  if (stop_.pending())
    kelvara::fail_id("kelvara:interrupted", "Interrupted");
  const LevelRecord &V = lv_[l];
  const std::size_t n = V.A.n, k = k_;
  if (direct(V)) {
    bldl(V.chol, k, b, w_, x);
    return;
  }
  if (last(V, l, lv_.size())) {
    // a last level that is not factored: a symmetric Gauss-Seidel sweep
    // where its rows allow it, else the cycle modules' scaling
    if (sp_[l].dinv) {
      bgsback(n, k, V.A.a, V.A.ia, V.A.ja, sp_[l].dinv, b, v, s, x, sp_[l].t);
      bgsfwd(n, k, V.A.a, V.A.ia, V.A.ja, sp_[l].dinv, b, v, s, x, sp_[l].t);
    } else {
      bscale(n, k, V.invD, b, x);
    }
    return;
  }
  space &sp = sp_[l], &sc = sp_[l + 1];
  const std::size_t nc = lv_[l + 1].A.n;
  const double *s1 = sc.co, *s2 = sc.co + k;
  const Real *c2 = two_[l + 1] ? sc.c2 : nullptr;
  if (sp.dinv) {
    bgsback(n, k, V.A.a, V.A.ia, V.A.ja, sp.dinv, b, v, s, x, sp.t);
    brestrict(n, nc, k, V.cI, sp.t, sc.rc);
    coarse(l + 1);
    bprolong2(n, nc, k, V.cI, sc.c1, s1, c2, s2, x);
    bgsfwd(n, k, V.A.a, V.A.ia, V.A.ja, sp.dinv, b, v, s, x, sp.t);
    return;
  }
  if (elim_[l]) {
    // an exact elimination: the next level solves the Schur complement, and
    // the vertices taken out are solved for afterwards (v is null here:
    // only levels with upper rows are given corrected right-hand sides)
    breduce(n, k, V.A.a, V.A.ia, V.A.ja, V.invD, V.cI, b, sc.rc);
    coarse(l + 1);
    if (c2)
      bcombine(nc, k, s1, s2, c2, sc.c1);
    brecover(n, k, V.A.a, V.A.ia, V.A.ja, V.invD, V.cI, b, sc.c1, x);
    return;
  }
  // Jacobi sweeps as the cycle modules run them (v is always null here:
  // only levels with upper rows are given corrected right-hand sides)
  bscale(n, k, V.invD, b, x);
  bsymv(n, k, V.A.a, V.A.ia, V.A.ja, x, sp.t);
  bsubfrom(n, k, b, sp.t);
  brestrict(n, nc, k, V.cI, sp.t, sc.rc);
  coarse(l + 1);
  bprolong2(n, nc, k, V.cI, sc.c1, s1, c2, s2, x);
  bsymv(n, k, V.A.a, V.A.ia, V.A.ja, x, sp.t);
  bsweep(n, k, V.invD, b, sp.t, x);
}

// The correction of level m for its right-hand side rc: s1 * c1 + s2 * c2
// with c1 one cycle and, for steps >= 2 on an inner level whose rows allow
// it, c2 the cycle on the residual of the first step, the two combined as
// two steps of flexible conjugate gradients.
void kcycle::coarse(std::size_t m)
{
  space &s = sp_[m];
  const LevelRecord &V = lv_[m];
  const std::size_t n = V.A.n, k = k_;
  double *s1 = s.co, *s2 = s1 + k;
  visit(m, s.rc, nullptr, nullptr, s.c1);
  if (!two_[m]) {
    for (std::size_t c = 0; c < k; ++c)
      s1[c] = 1;
    return;
  }
  // scalars of this level's own: the visits below have theirs
  double *rho1 = s.d, *a1 = rho1 + k, *g = a1 + k, *be = g + k, *a2 = be + k, *sv = a2 + k;
  bsymvdot(n, k, V.A.a, V.A.ia, V.A.ja, s.c1, s.rc, s.v1, rho1, a1);
  for (std::size_t c = 0; c < k; ++c) {
    const bool ok = rho1[c] > 0 && std::isfinite(rho1[c]) && std::isfinite(a1[c]);
    s1[c] = ok ? a1[c] / rho1[c] : 1;
    sv[c] = ok ? s1[c] : 0;
  }
  visit(m, s.rc, s.v1, sv, s.c2);
  bquad(n, k, V.A.a, V.A.ia, V.A.ja, s.c2, s.v1, s.rc, be, g, a2);
  for (std::size_t c = 0; c < k; ++c) {
    const double rho2 = sv[c] != 0 ? be[c] - g[c] * (g[c] / rho1[c]) : 0;
    const double a = a2[c] - sv[c] * g[c];
    if (rho2 > 0 && std::isfinite(rho2) && std::isfinite(a)) {
      s2[c] = a / rho2;
      s1[c] -= g[c] * s2[c] / rho1[c];
    } else {
      s2[c] = 0;
    }
  }
}
