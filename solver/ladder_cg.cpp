// [X, flag, relres, iter, resvec, outside] = ladder_cg_double(A, B, tol,
// maxit, H, X0, grounded) and ladder_cg_single(...): flexible conjugate
// gradients on the sparse
// symmetric A for the k columns of B in lockstep, from X0 (zero when absent
// or empty), each iteration preconditioned by one K-cycle of the Hierarchy
// H, whose levels are in double or single precision (the iteration itself
// is in double).  The solve runs here rather than in m-code so that its
// vectors are made once, not once per operation, and every pass over a
// matrix serves all k columns.  A column stops when its residual recomputed
// from x is at most tol * norm(b), after maxit iterations (Inf: no limit),
// or when its residual stops falling; then x is its iterate of least
// residual.  flag as the programs' pcg: 0 converged, 1 maxit reached, 2 the
// cycle gave a direction of no descent, 3 stagnation, 4 a scalar of the
// iteration became zero or not finite, or x lies beyond double's range
// (x is then the start).  relres is norm(b - A*x)/norm(b) of
// the x returned; resvec holds the residual norms from iteration 0, a
// column each, padded with NaN.  H is only read.  grounded, where given (a
// uint32 label per row, 0 for none), numbers the singular components: B is
// solved less its mean on each (outside(c) is 1 where that took off more
// than 1e-10 of column c), and X is returned with mean zero on each, relres
// that of the projected system and X.
#include "../multigrid/unpack.h"
#include "args.h"
#include "block.h"
#include "fcg.h"
#include "gateway.h"
#include "interrupt.h"
#include "kcycle.h"
#include "project.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using kelvara::fail_id;

const char *const bad_h = "kelvara:badHierarchy";

// True when the n-element arrays at p and q share a byte.
bool overlap(const void *p, std::size_t pn, const void *q, std::size_t qn)
{
  const char *a = static_cast<const char *>(p), *b = static_cast<const char *>(q);
  return pn && qn && a < b + qn && b < a + pn;
}

// Refuses a workspace of H that shares its data with an argument of the
// call: the cycle modules write workspaces in place, so such an H would
// write the caller's arrays when used with them.
void apart(const std::vector<LevelRecord> &levels, const mxArray *const *args, std::size_t count)
{
  for (std::size_t l = 0; l < levels.size(); ++l) {
    const LevelRecord &V = levels[l];
    const bool inner = l + 1 < levels.size();
    const std::size_t n = V.A.n, nc = inner ? V.nc : 0;
    const Real *ws[] = {V.lws1, V.lws2, V.sws1, V.sws2, V.sws3};
    const std::size_t len[] = {n, n, nc, nc, nc};
    const char *name[] = {"lws1", "lws2", "sws1", "sws2", "sws3"};
    if (!V.invD)
      continue;
    for (std::size_t w = 0; w < 5; ++w)
      for (std::size_t a = 0; a < count; ++a) {
        const mxArray *x = args[a];
        if (!x)
          continue;
        const std::size_t bytes = len[w] * sizeof(Real);
        bool shared = overlap(ws[w], bytes, mxGetData(x), mxGetNumberOfElements(x) * sizeof(double));
        if (mxIsSparse(x)) {
          const std::size_t cols = kelvara::columns(x), nz = kelvara::stored(x);
          shared = overlap(ws[w], bytes, mxGetData(x), nz * sizeof(double)) ||
                   overlap(ws[w], bytes, mxGetIr(x), nz * sizeof(mwIndex)) ||
                   overlap(ws[w], bytes, mxGetJc(x), (cols + 1) * sizeof(mwIndex));
        }
        if (shared)
          fail_id(bad_h, "H{%zu}.%s shares its data with %s; every workspace of H must be an array of its own",
                  l + 1, name[w], a == 0 ? "A" : a == 1 ? "B" : "X0");
      }
  }
}

// The levels of H, checked as the cycle modules check them, with the
// identifier of a bad Hierarchy.
std::vector<LevelRecord> levels_of(const mxArray *H, std::size_t n)
{
  try {
    std::vector<LevelRecord> levels = unpack(H);
    if (levels.empty() || levels[0].A.n != n)
      fail_id(bad_h, "H must be a Hierarchy whose finest level has the order %zu of A", n);
    // the loop reads only vectors of this call's own, never H's
    // workspaces: a fresh vector stands for the right-hand side in the checks
    std::vector<Real> probe(n + 1);
    validate(levels.data(), levels.size(), probe.data(), n + 1);
    return levels;
  } catch (kelvara::failure &f) {
    if (!f.id)
      f.id = bad_h;
    throw;
  }
}

// The finest level's rows where they hold A in double, for the iteration's
// products; none in single precision.
[[maybe_unused]] const SparseRows<double> *in_double(const SparseRows<double> &A) { return &A; }
[[maybe_unused]] const SparseRows<double> *in_double(const SparseRows<float> &) { return nullptr; }

// True when level V is an exact elimination onto W as ladder_build makes
// one: its left-out node is the last ("dc"), the vertices taken out
// (smoothing weight not 0) map to it and share no edge, and the others map
// one to one onto W's vertices.
bool eliminates(const LevelRecord &V, const LevelRecord &W)
{
  const std::size_t n = V.A.n;
  if (!V.dc || V.nc != std::size_t(W.A.n) + 1)
    return false;
  std::vector<char> hit(W.A.n, 0);
  std::size_t stay = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const bool out = V.invD[i] != 0;
    if (out != (V.cI[i] == V.nc - 1))
      return false;
    if (!out && (V.cI[i] >= W.A.n || hit[V.cI[i]]++))
      return false;
    stay += !out;
  }
  if (stay != W.A.n)
    return false;
  // an edge between two taken out is stored in the row of one of them
  for (std::size_t i = 0; i < n; ++i)
    if (V.invD[i] != 0)
      for (std::uint32_t p = V.A.ia[i] + 1; p < V.A.ia[i + 1]; ++p)
        if (V.invD[V.A.ja[p]] != 0 && V.A.a[p] != 0)
          return false;
  return true;
}

// R = B - A*X for the n-by-n (jc, ir, a) and the k columns of X and B, the
// product formed first and by columns, as the host forms it.
void residuals(std::size_t n, std::size_t k, const mwIndex *jc, const mwIndex *ir,
               const double *a, const double *x, const double *b, double *r)
{
  for (std::size_t c = 0; c < k; ++c) {
    double *rc = r + c * n;
    const double *bc = b + c * n;
    bcscmv(n, 1, jc, ir, a, x + c * n, rc);
    for (std::size_t i = 0; i < n; ++i)
      rc[i] = bc[i] - rc[i];
  }
}

void ladder_cg(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
  if (nrhs < 5 || nrhs > 7)
    fail_id("kelvara:badArguments", "Wrong number of input arguments: A, B, TOL, MAXIT, H and optionally X0 and GROUNDED");
  if (nlhs > 6)
    fail_id("kelvara:badArguments", "Wrong number of output arguments: at most X, FLAG, RELRES, ITER, RESVEC, OUTSIDE");
  const mxArray *A = prhs[0], *B = prhs[1], *H = prhs[4];
  const mxArray *X0 = nrhs >= 6 && !mxIsEmpty(prhs[5]) ? prhs[5] : nullptr;
  const mxArray *G = nrhs == 7 && !mxIsEmpty(prhs[6]) ? prhs[6] : nullptr;
  if (!kelvara::is_sparse_double(A) || mxIsComplex(A) || mxGetM(A) != kelvara::columns(A))
    fail_id("kelvara:notNumeric", "A must be a real square sparse double matrix");
  const std::size_t n = mxGetM(A);
  if (!kelvara::is_full_double(B) || mxIsComplex(B) || mxGetNumberOfDimensions(B) != 2 ||
      mxGetM(B) != n)
    fail_id("kelvara:badRightHandSide", "B must be a real full double matrix of %zu rows", n);
  const std::size_t k = kelvara::columns(B);
  const double *b = mxGetPr(B);
  for (std::size_t i = 0; i < n * k; ++i)
    if (!std::isfinite(b[i]))
      fail_id("kelvara:badRightHandSide", "B must be finite");
  const mxArray *T = prhs[2], *M = prhs[3];
  const double tol = kelvara::is_number_class(T) && !mxIsComplex(T) && mxGetNumberOfElements(T) == 1
                         ? mxGetScalar(T) : -1;
  if (!(tol > 0 && tol < 1))
    fail_id("kelvara:badTolerance", "TOL must be a real scalar between 0 and 1");
  const double maxit = kelvara::is_number_class(M) && !mxIsComplex(M) && mxGetNumberOfElements(M) == 1
                           ? mxGetScalar(M) : -1;
  if (!(maxit >= 0) || (std::isfinite(maxit) && maxit != std::floor(maxit)))
    fail_id("kelvara:badTolerance", "MAXIT must be a whole number of at least 0, or Inf");
  if (!mxIsCell(H))
    fail_id(bad_h, "H must be a Hierarchy cell made by ladder_build");
  if (X0) {
    if (!kelvara::is_full_double(X0) || mxIsComplex(X0) || mxGetNumberOfDimensions(X0) != 2 ||
        mxGetM(X0) != n || kelvara::columns(X0) != k)
      fail_id("kelvara:badInitialGuess", "X0 must be a real full double matrix of the size of B, %zu-by-%zu", n, k);
    const double *x0 = mxGetPr(X0);
    for (std::size_t i = 0; i < n * k; ++i)
      if (!std::isfinite(x0[i]))
        fail_id("kelvara:badInitialGuess", "X0 must be finite");
  }
  std::size_t K = 0;
  const std::uint32_t *g = nullptr;
  if (G) {
    if (mxGetClassID(G) != mxUINT32_CLASS || mxIsComplex(G) || mxGetNumberOfElements(G) != n)
      fail_id("kelvara:badArguments", "GROUNDED must be a uint32 vector of %zu component labels", n);
    g = static_cast<const std::uint32_t *>(mxGetData(G));
    for (std::size_t i = 0; i < n; ++i)
      K = std::max<std::size_t>(K, g[i]);
  }
  const std::vector<LevelRecord> levels = levels_of(H, n);
  const mxArray *args[] = {A, B, X0};
  apart(levels, args, 3);

  // B less its mean on each singular component, the shift it took
  std::vector<double> bp, shift(k, 0), nb0(k, 0);  // B's projection, its shift and norm
  if (g) {
    bp.assign(b, b + n * k);
    for (std::size_t c = 0; c < k; ++c)
      bnorm(n, 1, b + c * n, &nb0[c]);
    project(n, k, g, K, 1, n, bp.data(), shift.data());
    b = bp.data();
  }
  kelvara::owned outside(kelvara::made(mxCreateDoubleMatrix(1, k, mxREAL), "Out of memory"));
  for (std::size_t c = 0; c < k; ++c)
    mxGetPr(outside.get())[c] = shift[c] > 1e-10 * nb0[c];

  kelvara::owned X(kelvara::made(mxCreateDoubleMatrix(n, k, mxREAL), "Out of memory"));
  kelvara::owned flag(kelvara::made(mxCreateDoubleMatrix(1, k, mxREAL), "Out of memory"));
  kelvara::owned relres(kelvara::made(mxCreateDoubleMatrix(1, k, mxREAL), "Out of memory"));
  kelvara::owned iter(kelvara::made(mxCreateDoubleMatrix(1, k, mxREAL), "Out of memory"));
  const kelvara::interrupt_poll stop;
  std::vector<column_outcome> out;
  {
    std::vector<char> elim(levels.size(), 0);
    for (std::size_t l = 0; l < levels.size(); ++l) {
      const mxArray *e = mxGetField(mxGetCell(H, l), 0, "eliminated");
      elim[l] = e && kelvara::is_number_class(e) && mxGetNumberOfElements(e) == 1 && mxGetScalar(e) != 0;
    }
    // in double, the solve runs on the Schur complement that the leading
    // eliminations leave, with that level's rows for its products
    reduction red;
    std::size_t E = 0;
    if (in_double(levels[0].A))
      while (E + 1 < levels.size() && elim[E] && eliminates(levels[E], levels[E + 1]))
        red.levels.push_back(&levels[E++]);
    const std::vector<LevelRecord> rest(levels.begin() + E, levels.end());
    const std::vector<char> rest_elim(elim.begin() + E, elim.end());
    kcycle cycle(rest, rest_elim, k, stop);
    if (E || cycle.upper(0)) {
      red.S = in_double(rest[0].A);
      red.upper = cycle.upper(0);
    }
    red.grounded = g;
    red.components = K;
    fcg(csc{n, mxGetJc(A), mxGetIr(A), mxGetPr(A)}, red, k, b, X0 ? mxGetPr(X0) : nullptr, tol,
        maxit, cycle, stop, mxGetPr(X.get()), out);
  }
  {
    // relres of the X returned, as the host computes norm(b - A*x)/norm(b)
    // from it: the solve's own residuals are of x scaled by a power of two,
    // which the X returned may no longer carry in full (subnormal values);
    // a converged column that this leaves above tol reports stagnation
    const double *x = mxGetPr(X.get());
    std::vector<double> r(n * k);
    residuals(n, k, mxGetJc(A), mxGetIr(A), mxGetPr(A), x, b, r.data());
    for (std::size_t c = 0; c < k; ++c) {
      double nb, nr;
      bnorm(n, 1, b + c * n, &nb);
      bnorm(n, 1, r.data() + c * n, &nr);
      out[c].relres = nb > 0 ? nr / nb : 0;
      if (out[c].flag == 0 && !(out[c].relres <= tol))
        out[c].flag = 3;
    }
  }
  std::size_t rows = 0;
  for (std::size_t c = 0; c < k; ++c) {
    mxGetPr(flag.get())[c] = out[c].flag;
    mxGetPr(relres.get())[c] = out[c].relres;
    mxGetPr(iter.get())[c] = out[c].iter;
    rows = std::max(rows, out[c].resvec.size());
  }
  kelvara::owned resvec(kelvara::made(mxCreateDoubleMatrix(rows, k, mxREAL), "Out of memory"));
  double *rv = mxGetPr(resvec.get());
  for (std::size_t c = 0; c < k; ++c)
    for (std::size_t i = 0; i < rows; ++i)
      rv[c * rows + i] = i < out[c].resvec.size() ? out[c].resvec[i]
                                                  : std::numeric_limits<double>::quiet_NaN();
  plhs[0] = X.release();
  kelvara::store(nlhs, plhs, 1, flag.release());
  kelvara::store(nlhs, plhs, 2, relres.release());
  kelvara::store(nlhs, plhs, 3, iter.release());
  kelvara::store(nlhs, plhs, 4, resvec.release());
  kelvara::store(nlhs, plhs, 5, outside.release());
}

} // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
  kelvara::gateway([&] { ladder_cg(nlhs, plhs, nrhs, prhs); });
}
