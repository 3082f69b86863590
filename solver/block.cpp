/*
 * Implements the block kernels of block.h on the interleaved layout, entry i of vector c at [i*k +
 * c]. The two products pick a kernel compiled for one to four columns through KELVARA_BY_K. The
 * rest update blocks row by row and column by column. brestrict and bprolong move values between
 * levels through the map cI. breduce carries a right-hand side down one elimination level, and
 * brecover brings the solution back up using that same b. bldl solves with the stored factor in
 * double, between a gather by p and a scatter by invp.
 */
#include "block.h"
#include "by_k.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The products below, with the column count K fixed at compile time for up
// to four vectors, or taken from k (K = 0).
template <std::size_t K>
void symv(std::size_t n, std::size_t kk, const Real *a, const std::uint32_t *ia,
          const std::uint32_t *ja, const Real *__restrict x, Real *__restrict y)
{
  const std::size_t k = K ? K : kk;
  // y must start at zero because each stored pair adds into both its rows, so every entry is a
  // sum.
  for (std::size_t i = 0; i < n * k; ++i)
    y[i] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Real *xi = x + i * k;
    Real *yi = y + i * k;
    // The diagonal is each row's first entry, so the off-diagonal loop starts at ia[i] + 1.
    const Real d = a[ia[i]];
    for (std::size_t c = 0; c < k; ++c)
      yi[c] += d * xi[c];
    for (std::uint32_t p = ia[i] + 1; p < ia[i + 1]; ++p) {
      const Real v = a[p];
      const Real *xj = x + std::size_t(ja[p]) * k;
      Real *yj = y + std::size_t(ja[p]) * k;
      // A pair stored once serves both halves of the symmetric matrix: if row 0 holds v at column
      // 2, then y0 += v*x2 and y2 += v*x0.
      for (std::size_t c = 0; c < k; ++c) {
        yi[c] += v * xj[c];
        yj[c] += v * xi[c];
      }
    }
  }
}

template <std::size_t K>
void cscmv(std::size_t n, std::size_t kk, const mwIndex *jc, const mwIndex *ir, const double *a,
           const double *__restrict x, double *__restrict y)
{
  const std::size_t k = K ? K : kk;
  for (std::size_t i = 0; i < n * k; ++i)
    y[i] = 0;
  for (std::size_t j = 0; j < n; ++j) {
    const double *xj = x + j * k;
    // Unlike symv, this scatters every stored entry of column j into its row, so it needs the full
    // matrix.
    for (std::size_t p = jc[j]; p < std::size_t(jc[j + 1]); ++p) {
      double *yi = y + std::size_t(ir[p]) * k;
      for (std::size_t c = 0; c < k; ++c)
        yi[c] += a[p] * xj[c];
    }
  }
}

} // namespace

void bsymv(std::size_t n, std::size_t k, const Real *a, const std::uint32_t *ia,
           const std::uint32_t *ja, const Real *x, Real *y)
{
  KELVARA_BY_K(symv, n, k, a, ia, ja, x, y)
}

void bcscmv(std::size_t n, std::size_t k, const mwIndex *jc, const mwIndex *ir, const double *a,
            const double *x, double *y)
{
  KELVARA_BY_K(cscmv, n, k, jc, ir, a, x, y)
}

// A plain sum of squares where that is safely in range, else the sum over
// the column scaled by its largest magnitude.
void bnorm(std::size_t n, std::size_t k, const double *x, double *nrm)
{
  bdot(n, k, x, x, nrm);
  for (std::size_t c = 0; c < k; ++c) {
    if (std::isnan(nrm[c]))
      continue;
    // Within this range the sum of squares neither underflowed nor overflowed, so its root is
    // accurate. A zero column falls through to the scaled path and gets m = 0, s = 0, norm 0.
    if (nrm[c] >= 1e-290 && nrm[c] <= 1e290) {
      nrm[c] = std::sqrt(nrm[c]);
      continue;
    }
    // For example, n entries of 1e-200 square to 0, so this path gives m = 1e-200 and s = n, hence
    // 1e-200*sqrt(n).
    double m = 0, s = 0;
    for (std::size_t i = 0; i < n; ++i)
      m = std::max(m, std::fabs(x[i * k + c]));
    // An infinite entry makes m infinite, and the norm is then Inf.
    if (!std::isfinite(m)) {
      nrm[c] = m;
      continue;
    }
    if (m > 0)
      for (std::size_t i = 0; i < n; ++i)
        s += (x[i * k + c] / m) * (x[i * k + c] / m);
    nrm[c] = m * std::sqrt(s);
  }
}

void bscale(std::size_t n, std::size_t k, const Real *d, const Real *x, Real *y)
{
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t c = 0; c < k; ++c)
      y[i * k + c] = d[i] * x[i * k + c];
}

void bsubfrom(std::size_t n, std::size_t k, const Real *b, Real *y)
{
  for (std::size_t i = 0; i < n * k; ++i)
    y[i] = b[i] - y[i];
}

void bsweep(std::size_t n, std::size_t k, const Real *d, const Real *b, const Real *t, Real *x)
{
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t c = 0; c < k; ++c)
      x[i * k + c] += d[i] * (b[i * k + c] - t[i * k + c]);
}

void brestrict(std::size_t n, std::size_t nc, std::size_t k, const std::uint32_t *cI,
               const Real *r, Real *rc)
{
  // Several fine rows can add into one coarse node, so rc is cleared first.
  for (std::size_t j = 0; j < nc * k; ++j)
    rc[j] = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (cI[i] < nc)
      for (std::size_t c = 0; c < k; ++c)
        rc[std::size_t(cI[i]) * k + c] += r[i * k + c];
}

void bprolong(std::size_t n, std::size_t nc, std::size_t k, const std::uint32_t *cI,
              const Real *ec, Real *x)
{
  for (std::size_t i = 0; i < n; ++i)
    if (cI[i] < nc)
      for (std::size_t c = 0; c < k; ++c)
        x[i * k + c] += ec[std::size_t(cI[i]) * k + c];
}

void bcombine(std::size_t n, std::size_t k, const double *s, const double *t, const Real *y,
              Real *x)
{
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t c = 0; c < k; ++c)
      x[i * k + c] = static_cast<Real>(s[c] * x[i * k + c] + t[c] * y[i * k + c]);
}

namespace {

// The triangular solves of bldl on columns c0 .. c0+K-1 of W in place, each
// row's sum in two partial sums so that the additions overlap.
template <std::size_t K>
void ldl(const CholFactor &f, std::size_t k, std::size_t c0, double *w)
{
  const std::size_t n = f.ld.n;
  const double *la = f.ld.a, *ua = f.ldT.a;
  const std::uint32_t *lia = f.ld.ia, *lja = f.ld.ja, *uia = f.ldT.ia, *uja = f.ldT.ja;
  w += c0;
  for (std::size_t i = 0; i < n; ++i) {
    double s[2][K] = {};
    // Each row of ld keeps its pivot last. Alternating p between two sums lets the additions
    // overlap.
    for (std::uint32_t p = lia[i]; p + 1 < lia[i + 1]; ++p)  // all but the pivot, last
      for (std::size_t c = 0; c < K; ++c)
        s[(p - lia[i]) & 1][c] += la[p] * w[std::size_t(lja[p]) * k + c];
    for (std::size_t c = 0; c < K; ++c)
      w[i * k + c] -= s[0][c] + s[1][c];
  }
  // This step divides by the pivots.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t c = 0; c < K; ++c)
      w[i * k + c] /= la[lia[i + 1] - 1];
  // Backward over the transposed factor, skipping each row's first entry and dividing by nothing.
  for (std::size_t i = n; i-- > 0;) {
    double s[2][K] = {};
    for (std::uint32_t p = uia[i] + 1; p < uia[i + 1]; ++p)
      for (std::size_t c = 0; c < K; ++c)
        s[(p - uia[i]) & 1][c] += ua[p] * w[std::size_t(uja[p]) * k + c];
    for (std::size_t c = 0; c < K; ++c)
      w[i * k + c] -= s[0][c] + s[1][c];
  }
}

} // namespace

void bldl(const CholFactor &f, std::size_t k, const Real *x, double *w, Real *y)
{
  const std::size_t n = f.ld.n;
  if (n == 0)
    return;
  // Row i of w is row p[i] of x, widened to double. The output reads row invp[i] back.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t c = 0; c < k; ++c)
      w[i * k + c] = static_cast<double>(x[std::size_t(f.p[i]) * k + c]);
  // Columns go in groups of four, with a remainder group of its own size: k = 6 runs ldl<4> at c0
  // = 0, then ldl<2> at c0 = 4.
  for (std::size_t c0 = 0; c0 < k; c0 += 4)
    switch (k - c0) {
    case 1: ldl<1>(f, k, c0, w); break;
    case 2: ldl<2>(f, k, c0, w); break;
    case 3: ldl<3>(f, k, c0, w); break;
    default: ldl<4>(f, k, c0, w); break;
    }
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t c = 0; c < k; ++c)
      y[i * k + c] = static_cast<Real>(w[std::size_t(f.invp[i]) * k + c]);
}

void breduce(std::size_t n, std::size_t k, const Real *a, const std::uint32_t *ia,
             const std::uint32_t *ja, const Real *d, const std::uint32_t *cI, const Real *b,
             Real *bn)
{
  // Rows that stay (d = 0) copy b into their node first, because the loop below subtracts into
  // those same entries.
  for (std::size_t i = 0; i < n; ++i)
    if (d[i] == 0)
      for (std::size_t c = 0; c < k; ++c)
        bn[std::size_t(cI[i]) * k + c] = b[i * k + c];
  for (std::size_t u = 0; u < n; ++u) {
    if (d[u] == 0)
      continue;
    // Each removed row u subtracts a(u,j)/a(u,u) times b(u) from neighbour j's node, with the
    // ratio taken in double.
    for (std::uint32_t p = ia[u] + 1; p < ia[u + 1]; ++p) {
      Real *bj = bn + std::size_t(cI[ja[p]]) * k;
      const double s = static_cast<double>(a[p]) / static_cast<double>(a[ia[u]]);
      for (std::size_t c = 0; c < k; ++c)
        bj[c] = static_cast<Real>(bj[c] - s * static_cast<double>(b[u * k + c]));
    }
  }
}

void brecover(std::size_t n, std::size_t k, const Real *a, const std::uint32_t *ia,
              const std::uint32_t *ja, const Real *d, const std::uint32_t *cI, const Real *b,
              const Real *xn, Real *x)
{
  // Kept rows are filled first, because the removed rows below read their neighbours' values from
  // x.
  for (std::size_t i = 0; i < n; ++i)
    if (d[i] == 0)
      for (std::size_t c = 0; c < k; ++c)
        x[i * k + c] = xn[std::size_t(cI[i]) * k + c];
  for (std::size_t u = 0; u < n; ++u) {
    if (d[u] == 0)
      continue;
    for (std::size_t c = 0; c < k; ++c) {
      double t = b[u * k + c];
      for (std::uint32_t p = ia[u] + 1; p < ia[u + 1]; ++p)
        t -= static_cast<double>(a[p]) * static_cast<double>(x[std::size_t(ja[p]) * k + c]);
      // x(u) = (b(u) - sum of a(u,j)*x(j)) / a(u,u), summed in double and rounded to Real only
      // here.
      x[u * k + c] = static_cast<Real>(t / static_cast<double>(a[ia[u]]));
    }
  }
}
