// [kind, i, j] = sdd_kind(A): what the real sparse square matrix A is, for
// the solver, in one pass over each column without forming a transpose:
//    0  symmetric and diagonally dominant, no positive off-diagonal entry;
//    1  the same with a positive off-diagonal entry;
//    2  symmetric only up to round-off (no entry differs from its mirror by
//       more than 1e-12 of their magnitudes): average it with its transpose
//       and ask again;
//   -1  A(i,j) is not finite;
//   -2  A(i,j) differs from A(j,i) beyond round-off;
//   -3  row i (= column i) falls short of dominance by more than 1e-12 of
//       its magnitude (and the rounding of its entries where they are
//       subnormal).
// i and j are 1-based and name the first failing entry or row in column
// order; 0 when kind is not negative.
#include "args.h"
#include "gateway.h"
#include "graph_args.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using kelvara::at;
using kelvara::fail;

// A(r, c) of the n-by-n (jc, ir, a), 0 where nothing is stored.
double entry(const mwIndex *jc, const mwIndex *ir, const double *a, std::size_t r, std::size_t c)
{
  const mwIndex *b = ir + at(jc, c), *e = ir + at(jc, c + 1);
  const mwIndex *p = std::lower_bound(b, e, static_cast<mwIndex>(r));
  return p != e && at(p, 0) == r ? a[p - ir] : 0.0;
}

// True when x and y differ at most by round-off, 1e-12 of their magnitudes.
bool near(double x, double y) { return std::fabs(x - y) <= 1e-12 * (std::fabs(x) + std::fabs(y)); }

// 1 when every stored entry of the n-by-n (jc, ir, a) equals its mirror, 2
// when some differ only by round-off (1e-12 of their magnitudes), 0 when
// some differ by more; a missing mirror is a zero.  One pass over the
// columns: the entries above the diagonal of column r are the mirrors of
// the entries below it in columns c < r, met in ascending c, so a cursor
// into each column walks them in step (next[r]).
int mirrors(std::size_t n, const mwIndex *jc, const mwIndex *ir, const double *a,
            std::vector<std::size_t> &next)
{
  next.assign(n, 0);
  for (std::size_t c = 0; c < n; ++c)
    next[c] = at(jc, c);
  bool rounded = false;
  auto same = [&](double x, double y) {
    if (x == y)
      return true;
    rounded = true;
    return near(x, y);
  };
  for (std::size_t c = 0; c < n; ++c)
    for (std::size_t p = at(jc, c); p < at(jc, c + 1); ++p) {
      const std::size_t r = at(ir, p);
      if (r <= c)
        continue;
      // the entries of column r above its diagonal that come before row c
      // have no mirror
      std::size_t &q = next[r];
      for (; q < at(jc, r + 1) && at(ir, q) < c; ++q)
        if (!same(a[q], 0))
          return 0;
      double m = 0;
      if (q < at(jc, r + 1) && at(ir, q) == c)
        m = a[q++];
      if (!same(a[p], m))
        return 0;
    }
  for (std::size_t r = 0; r < n; ++r)
    for (std::size_t q = next[r]; q < at(jc, r + 1) && at(ir, q) < r; ++q)
      if (!same(a[q], 0))
        return 0;
  return rounded ? 2 : 1;
}

// *k, *fi, *fj: the kind of the n-by-n (jc, ir, a) and where it fails.
void classify(std::size_t n, const mwIndex *jc, const mwIndex *ir, const double *a, int *k,
              std::size_t *fi, std::size_t *fj)
{
  *k = 0;
  *fi = *fj = 0;
  for (std::size_t c = 0; c < n; ++c)
    for (std::size_t p = at(jc, c); p < at(jc, c + 1); ++p)
      if (!std::isfinite(a[p])) {
        *k = -1, *fi = at(ir, p) + 1, *fj = c + 1;
        return;
      }
  // the mirrors in one pass; only where some differ beyond round-off are
  // they searched entry by entry, to name the first that does
  std::vector<std::size_t> next;
  const int sym = mirrors(n, jc, ir, a, next);
  bool rounded = sym == 2, positive = false;
  for (std::size_t c = 0; c < n; ++c) {
    double d = 0, s = 0;
    for (std::size_t p = at(jc, c); p < at(jc, c + 1); ++p) {
      const std::size_t r = at(ir, p);
      if (r == c) {
        d = a[p];
        continue;
      }
      const double m = sym ? a[p] : entry(jc, ir, a, c, r);
      if (m != a[p]) {
        if (!near(m, a[p])) {
          *k = -2, *fi = r + 1, *fj = c + 1;
          return;
        }
        rounded = true;
      }
      s += std::fabs(a[p]);
      positive = positive || a[p] > 0;
    }
    // round-off: 1e-12 of the row's magnitude, and where its entries are
    // subnormal, their rounding to the smallest spacing
    const double slack = 1e-12 * (std::fabs(d) + s) +
                         static_cast<double>(at(jc, c + 1) - at(jc, c)) *
                             std::numeric_limits<double>::denorm_min();
    if (d < s - slack) {
      *k = -3, *fi = *fj = c + 1;
      return;
    }
  }
  *k = rounded ? 2 : positive ? 1 : 0;
}

void sdd_kind(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
  if (nrhs != 1)
    fail("Wrong number of input arguments");
  if (nlhs > 3)
    fail("Wrong number of output arguments");
  const mxArray *A = prhs[0];
  const std::size_t n = kelvara::square_matrix(A);
  int k = 0;
  std::size_t fi = 0, fj = 0;
  classify(n, mxGetJc(A), mxGetIr(A), mxGetPr(A), &k, &fi, &fj);
  kelvara::owned kind(kelvara::made(mxCreateDoubleScalar(k), "Out of memory"));
  kelvara::owned i(kelvara::made(mxCreateDoubleScalar(static_cast<double>(fi)), "Out of memory"));
  kelvara::owned j(kelvara::made(mxCreateDoubleScalar(static_cast<double>(fj)), "Out of memory"));
  plhs[0] = kind.release();
  kelvara::store(nlhs, plhs, 1, i.release());
  kelvara::store(nlhs, plhs, 2, j.release());
}

} // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
  kelvara::gateway([&] { sdd_kind(nlhs, plhs, nrhs, prhs); });
}
