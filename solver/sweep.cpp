#include "sweep.h"

#include "by_k.h"

namespace {

using u32 = std::uint32_t;

// Column c of the right-hand side B - S.*V at entry i (of a block of k).
inline Real rhs(const Real *b, const Real *v, const double *s, std::size_t at, std::size_t c)
{
  return v ? static_cast<Real>(b[at] - s[c] * v[at]) : b[at];
}

// t(c) -= A(i,j) * X(j, c0+c) over row i's entries right of its diagonal,
// for the m columns from c0 of the blocks of k; from the right where Back,
// so that the nearest neighbour, which a backward sweep has only just
// found, comes last and the rows' sums overlap but for that one step.
template <bool Back>
inline void subrow(std::size_t m, std::size_t k, std::size_t c0, const Real *a, const u32 *ia,
                   const u32 *ja, std::size_t i, const Real *x, Real *t)
{
  const u32 lo = ia[i] + 1, hi = ia[i + 1];
  for (u32 q = lo; q < hi; ++q) {
    const u32 p = Back ? hi - 1 - (q - lo) : q;
    const Real w = a[p];
    const Real *xj = x + std::size_t(ja[p]) * k + c0;
    for (std::size_t c = 0; c < m; ++c)
      t[c] -= w * xj[c];
  }
}

// Y(j, c0+c) += sign * A(i,j) * xi(c) over row i's entries right of its
// diagonal: row i's share of the rows below it.
inline void addrow(std::size_t m, std::size_t k, std::size_t c0, const Real *a, const u32 *ia,
                   const u32 *ja, std::size_t i, Real sign, const Real *xi, Real *y)
{
  for (u32 p = ia[i] + 1; p < ia[i + 1]; ++p) {
    const Real w = sign * a[p];
    Real *yj = y + std::size_t(ja[p]) * k + c0;
    for (std::size_t c = 0; c < m; ++c)
      yj[c] += w * xi[c];
  }
}

// The kernels below, with the column count K fixed at compile time for up
// to four vectors, or taken from kk (K = 0); each column sums in the same
// order whatever k is.
// One Gauss-Seidel sweep on rows stored right of their diagonal.  Backward
// (from zero): row i takes the new values of the rows below it, and
// scatters its value's products into r, which ends as the residual.
// Forward: row i takes the old values of the rows below it and the new
// ones of the rows above, which they scattered into r (zero at the start).
template <std::size_t K, bool Back>
void gs(std::size_t n, std::size_t kk, const Real *a, const u32 *ia, const u32 *ja,
        const Real *dinv, const Real *b, const Real *v, const double *s, Real *x, Real *r)
{
  const std::size_t k = K ? K : kk;
  for (std::size_t i = 0; i < n * k; ++i)
    r[i] = 0;
  for (std::size_t step = 0; step < n; ++step) {
    const std::size_t i = Back ? n - 1 - step : step;
    Real t[K ? K : 64];
    for (std::size_t c0 = 0; c0 < k; c0 += (K ? K : 64)) {
      const std::size_t m = K ? K : (k - c0 < 64 ? k - c0 : 64);
      for (std::size_t c = 0; c < m; ++c)
        t[c] = rhs(b, v, s, i * k + c0 + c, c0 + c);
      subrow<Back>(m, k, c0, a, ia, ja, i, x, t);
      // forward, the rows above last: the row before scattered into them
      // just now, and only this step waits for it
      Real *xi = x + i * k + c0;
      for (std::size_t c = 0; c < m; ++c)
        xi[c] = (Back ? t[c] : t[c] - r[i * k + c0 + c]) * dinv[i];
      addrow(m, k, c0, a, ia, ja, i, Back ? -1 : 1, xi, r);
    }
  }
}

template <std::size_t K>
void symvdot(std::size_t n, std::size_t kk, const Real *a, const u32 *ia, const u32 *ja,
             const Real *x, const Real *z, Real *y, double *d, double *e)
{
  const std::size_t k = K ? K : kk;
  for (std::size_t i = 0; i < n * k; ++i)
    y[i] = 0;
  for (std::size_t c = 0; c < k; ++c)
    d[c] = e[c] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Real t[K ? K : 64];
    for (std::size_t c0 = 0; c0 < k; c0 += (K ? K : 64)) {
      const std::size_t m = K ? K : (k - c0 < 64 ? k - c0 : 64);
      const Real *xi = x + i * k + c0;
      for (std::size_t c = 0; c < m; ++c)
        t[c] = a[ia[i]] * xi[c];
      for (u32 p = ia[i] + 1; p < ia[i + 1]; ++p) {
        const Real w = a[p];
        const std::size_t j = std::size_t(ja[p]) * k + c0;
        for (std::size_t c = 0; c < m; ++c) {
          t[c] += w * x[j + c];
          y[j + c] += w * xi[c];
        }
      }
      Real *yi = y + i * k + c0;
      const Real *zi = z + i * k + c0;
      for (std::size_t c = 0; c < m; ++c) {
        yi[c] = t[c] + yi[c];
        d[c0 + c] += static_cast<double>(xi[c]) * static_cast<double>(yi[c]);
        e[c0 + c] += static_cast<double>(xi[c]) * static_cast<double>(zi[c]);
      }
    }
  }
}

template <std::size_t K>
void quad(std::size_t n, std::size_t kk, const Real *a, const u32 *ia, const u32 *ja,
          const Real *x, const Real *y, const Real *z, double *q, double *u, double *w)
{
  const std::size_t k = K ? K : kk;
  for (std::size_t c = 0; c < k; ++c)
    q[c] = u[c] = w[c] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double t[K ? K : 64];
    for (std::size_t c0 = 0; c0 < k; c0 += (K ? K : 64)) {
      const std::size_t m = K ? K : (k - c0 < 64 ? k - c0 : 64);
      for (std::size_t c = 0; c < m; ++c)
        t[c] = 0;
      for (u32 p = ia[i] + 1; p < ia[i + 1]; ++p) {
        const double e = a[p];
        const Real *xj = x + std::size_t(ja[p]) * k + c0;
        for (std::size_t c = 0; c < m; ++c)
          t[c] += e * static_cast<double>(xj[c]);
      }
      const std::size_t at = i * k + c0;
      for (std::size_t c = 0; c < m; ++c) {
        const double xi = x[at + c];
        q[c0 + c] += xi * (static_cast<double>(a[ia[i]]) * xi + 2 * t[c]);
        u[c0 + c] += xi * static_cast<double>(y[at + c]);
        w[c0 + c] += xi * static_cast<double>(z[at + c]);
      }
    }
  }
}

template <std::size_t K>
void pstep(std::size_t n, std::size_t kk, const double *a, const u32 *ia, const u32 *ja,
           const double *z, const double *beta, const char *on, double *p, double *q,
           const double *r, double *pq, double *pr)
{
  const std::size_t k = K ? K : kk;
  for (std::size_t i = 0; i < n * k; ++i)
    q[i] = 0;
  for (std::size_t c = 0; c < k; ++c)
    pq[c] = pr[c] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double t[K ? K : 64], pi[K ? K : 64];
    for (std::size_t c0 = 0; c0 < k; c0 += (K ? K : 64)) {
      const std::size_t m = K ? K : (k - c0 < 64 ? k - c0 : 64);
      const std::size_t at = i * k + c0;
      for (std::size_t c = 0; c < m; ++c) {
        pi[c] = on[c0 + c] ? z[at + c] + beta[c0 + c] * p[at + c] : 0;
        p[at + c] = pi[c];
        t[c] = a[ia[i]] * pi[c];
      }
      for (u32 s = ia[i] + 1; s < ia[i + 1]; ++s) {
        const double e = a[s];
        const std::size_t j = std::size_t(ja[s]) * k + c0;
        for (std::size_t c = 0; c < m; ++c) {
          const double pj = on[c0 + c] ? z[j + c] + beta[c0 + c] * p[j + c] : 0;
          t[c] += e * pj;
          q[j + c] += e * pi[c];
        }
      }
      for (std::size_t c = 0; c < m; ++c) {
        const double qi = t[c] + q[at + c];
        q[at + c] = qi;
        pq[c0 + c] += pi[c] * qi;
        pr[c0 + c] += pi[c] * r[at + c];
      }
    }
  }
}

template <std::size_t K> constexpr auto gs_back = gs<K, true>;
template <std::size_t K> constexpr auto gs_forward = gs<K, false>;

} // namespace

void bgsback(std::size_t n, std::size_t k, const Real *a, const u32 *ia, const u32 *ja,
             const Real *dinv, const Real *b, const Real *v, const double *s, Real *x, Real *r)
{
  KELVARA_BY_K(gs_back, n, k, a, ia, ja, dinv, b, v, s, x, r)
}

void bgsfwd(std::size_t n, std::size_t k, const Real *a, const u32 *ia, const u32 *ja,
            const Real *dinv, const Real *b, const Real *v, const double *s, Real *x, Real *w)
{
  KELVARA_BY_K(gs_forward, n, k, a, ia, ja, dinv, b, v, s, x, w)
}

void bsymvdot(std::size_t n, std::size_t k, const Real *a, const u32 *ia, const u32 *ja,
              const Real *x, const Real *z, Real *y, double *d, double *e)
{
  KELVARA_BY_K(symvdot, n, k, a, ia, ja, x, z, y, d, e)
}

void bquad(std::size_t n, std::size_t k, const Real *a, const u32 *ia, const u32 *ja,
           const Real *x, const Real *y, const Real *z, double *q, double *u, double *w)
{
  KELVARA_BY_K(quad, n, k, a, ia, ja, x, y, z, q, u, w)
}

void bpstep(std::size_t n, std::size_t k, const double *a, const u32 *ia, const u32 *ja,
            const double *z, const double *beta, const char *on, double *p, double *q,
            const double *r, double *pq, double *pr)
{
  KELVARA_BY_K(pstep, n, k, a, ia, ja, z, beta, on, p, q, r, pq, pr)
}

void bprolong2(std::size_t n, std::size_t nc, std::size_t k, const u32 *cI, const Real *ec1,
               const double *s1, const Real *ec2, const double *s2, Real *x)
{
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t J = cI[i];
    if (J >= nc)
      continue;
    for (std::size_t c = 0; c < k; ++c) {
      const double e = ec2 ? s1[c] * ec1[J * k + c] + s2[c] * ec2[J * k + c] : s1[c] * ec1[J * k + c];
      x[i * k + c] = static_cast<Real>(x[i * k + c] + e);
    }
  }
}
