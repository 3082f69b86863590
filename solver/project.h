// The mean of a vector on each connected component of a singular
// Laplacian, taken off: such a component's solutions differ by constants,
// and only right-hand sides of mean zero on it have any.
#ifndef KELVARA_SOLVER_PROJECT_H
#define KELVARA_SOLVER_PROJECT_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// Column c of the n-by-k x less its mean over each component g (1 .. K; 0
// for a row in none), with shift[c] (where given) the 2-norm of what was
// taken off.  Entry i of column c is at x[i*row + c*col]: by columns (row
// 1, col n) or as blocks of k (row k, col 1).  Each column's means are
// taken of it scaled by a power of two to below 2, so no sum overflows.
inline void project(std::size_t n, std::size_t k, const std::uint32_t *g, std::size_t K,
                    std::size_t row, std::size_t col, double *x, double *shift)
{
  std::vector<double> count(K + 1, 0), mean(K + 1);
  for (std::size_t i = 0; i < n; ++i)
    count[g[i]] += 1;
  for (std::size_t c = 0; c < k; ++c) {
    double *xc = x + c * col, m = 0;
    if (shift)
      shift[c] = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (g[i])
        m = std::max(m, std::fabs(xc[i * row]));
    if (m == 0)
      continue;
    const double s = std::ldexp(1.0, std::ilogb(m));
    std::fill(mean.begin(), mean.end(), 0.0);
    for (std::size_t i = 0; i < n; ++i)
      mean[g[i]] += xc[i * row] / s;
    double t = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (g[i]) {
        const double d = s * (mean[g[i]] / count[g[i]]);
        xc[i * row] -= d;
        t += (d / s) * (d / s);
      }
    if (shift)
      shift[c] = s * std::sqrt(t);
  }
}

#endif
