#include "fcg.h"

#include "block.h"
#include "gateway.h"
#include "pages.h"
#include "project.h"
#include "sweep.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

// Iterations without a new least residual after which a solve has
// stagnated: as many as it took to reach that least one, and at least 50;
// but 1000 while it has not yet fallen below its start, since conjugate
// gradients with a weak preconditioner can climb far above it for long.
const double stalled_iterations = 50, unstarted_iterations = 1000;
// True residuals above the least one, checked in a row, after which it has.
const int stalled_checks = 3;

// D(c) = X(c).Y(c) and E(c) = X(c).W(c), in one pass.
void bdot2(std::size_t n, std::size_t k, const double *x, const double *y, const double *w,
           double *d, double *e)
{
  for (std::size_t c = 0; c < k; ++c)
    d[c] = e[c] = 0;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t c = 0; c < k; ++c) {
      d[c] += x[i * k + c] * y[i * k + c];
      e[c] += x[i * k + c] * w[i * k + c];
    }
}

// Y = S(c) * X, rounded to the cycle's type.
void bscaled(std::size_t n, std::size_t k, const double *x, const double *s, Real *y)
{
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t c = 0; c < k; ++c)
      y[i * k + c] = static_cast<Real>(x[i * k + c] * s[c]);
}

// Z = S(c) * ZR in double, with D(c) = Z(c).R(c) and E(c) = Z(c).Q(c).
void bunscaled(std::size_t n, std::size_t k, const Real *zr, const double *s, const double *r,
               const double *q, double *z, double *d, double *e)
{
  for (std::size_t c = 0; c < k; ++c)
    d[c] = e[c] = 0;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t c = 0; c < k; ++c) {
      const double v = static_cast<double>(zr[i * k + c]) * s[c];
      z[i * k + c] = v;
      d[c] += v * r[i * k + c];
      e[c] += v * q[i * k + c];
    }
}

// X = X + S(c) * P and R = R - S(c) * Q, with N(c) = R(c).R(c).
void bstep(std::size_t n, std::size_t k, const double *s, const double *p, const double *q,
           double *x, double *r, double *nn)
{
  for (std::size_t c = 0; c < k; ++c)
    nn[c] = 0;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t c = 0; c < k; ++c) {
      x[i * k + c] += s[c] * p[i * k + c];
      const double v = r[i * k + c] - s[c] * q[i * k + c];
      r[i * k + c] = v;
      nn[c] += v * v;
    }
}

// Y = B - Y.
void bresidual(std::size_t nk, const double *b, double *y)
{
  for (std::size_t i = 0; i < nk; ++i)
    y[i] = b[i] - y[i];
}

} // namespace

void fcg(const csc &A, const reduction &red, std::size_t k, const double *B, const double *X0,
         double tol, double maxit, kcycle &M, const kelvara::interrupt_poll &stop, double *X,
         std::vector<column_outcome> &out)
{
  const std::size_t n0 = A.n, E = red.levels.size();
  const std::size_t n = E ? red.levels.back()->nc - 1 : n0, nk = n * k, n0k = n0 * k;
  const SparseRows<double> *S = red.S;
  out.assign(k, column_outcome());
  // the vectors of the solve in one zero-filled block, on huge pages where
  // the system has them: fresh memory on 4 KiB pages costs a fault a page.
  // On the finest level: b, the start x0 and the true residual; and where
  // the solve runs on a Schur complement, each level's right-hand side and
  // two blocks to carry x up through the eliminations
  std::size_t chain = 0;
  for (std::size_t l = 0; l < E; ++l)
    chain += (red.levels[l]->nc - 1) * k;
  kelvara::pages<double> full(3 * n0k + (E ? chain + 2 * n0k : red.grounded ? n0k : 0));
  kelvara::pages<double> mem(6 * nk);
  kelvara::pages<Real> low_mem(2 * nk);
  if (!full || !mem || !low_mem)
    kelvara::fail("Out of memory");
  double *const b0 = full.get(), *const x0 = b0 + n0k, *const rf = x0 + n0k;
  double *const x = mem.get(), *const r = x + nk, *const z = r + nk, *const p = z + nk,
               *const q = p + nk, *const best = q + nk;
  Real *const rr = low_mem.get(), *const zr = rr + nk;
  // the right-hand side of each level below the finest, and the carriers
  std::vector<double *> bl(E + 1, b0);
  double *xa = rf + n0k, *xb = xa + n0k;
  for (std::size_t l = 0, at = 0; l < E; ++l) {
    bl[l + 1] = xb + n0k + at;
    at += (red.levels[l]->nc - 1) * k;
  }
  double *const b = bl[E];
  std::vector<int> eb(k);
  std::vector<double> nb(k), nr(k), d(k), e(k), pq(k, 1.0), step(k), cs(k);
  std::vector<double> least(k), low(k), start(k), since(k), lowat(k), last(k), at(k);
  std::vector<int> stalls(k, 0);
  std::vector<char> active(k, 0), restart(k, 1), began(k, 1);

  // Real is double wherever there are eliminations to run through
  auto real = [](double *v) { return reinterpret_cast<Real *>(v); };
  // xf = the finest level's x for the reduced x y
  // (with mean zero on each singular component)
  auto up = [&](const double *y) -> const double * {
    const double *from = y;
    for (std::size_t l = E; l-- > 0;) {
      double *to = from == xa ? xb : xa;
      const LevelRecord &V = *red.levels[l];
      brecover(V.A.n, k, V.A.a, V.A.ia, V.A.ja, V.invD, V.cI, real(bl[l]),
               reinterpret_cast<const Real *>(from), real(to));
      from = to;
    }
    if (!red.grounded)
      return from;
    if (from == y)
      from = std::copy(y, y + n0k, xa) - n0k;
    project(n0, k, red.grounded, red.components, k, 1, const_cast<double *>(from), nullptr);
    return from;
  };
  // rf = b0 - A*xf and e = its column norms
  auto truth = [&](const double *xf) {
    bcscmv(n0, k, A.jc, A.ir, A.a, xf, rf);
    bresidual(n0k, b0, rf);
    bnorm(n0, k, rf, e.data());
  };
  // y = S*x, the product with the matrix of the system solved
  auto product = [&](const double *xs, double *y) {
    if (S)
      bsymv(n, k, reinterpret_cast<const Real *>(S->a), S->ia, S->ja,
            reinterpret_cast<const Real *>(xs), real(y));
    else
      bcscmv(n, k, A.jc, A.ir, A.a, xs, y);
  };
  // y = b - S*x, the residual of the system solved
  auto residual = [&](const double *xs, double *y) {
    product(xs, y);
    bresidual(nk, b, y);
  };

  // b and x0 gathered into blocks, each column scaled by a power of two
  // (exactly) to magnitudes about 1, so no product or norm of the solve
  // under- or overflows whatever the scale of the caller's b
  for (std::size_t c = 0; c < k; ++c) {
    double m = 0;
    for (std::size_t i = 0; i < n0; ++i)
      m = std::max(m, std::fabs(B[c * n0 + i]));
    eb[c] = m > 0 ? -std::ilogb(m) : 0;
    for (std::size_t i = 0; i < n0; ++i) {
      b0[i * k + c] = std::ldexp(B[c * n0 + i], eb[c]);
      if (X0)
        x0[i * k + c] = std::ldexp(X0[c * n0 + i], eb[c]);
    }
  }
  bnorm(n0, k, b0, nb.data());
  // the caller's start, with mean zero on each singular component, judged
  // on the whole system
  if (X0 && red.grounded)
    project(n0, k, red.grounded, red.components, k, 1, x0, nullptr);
  if (X0) {
    truth(x0);
    // a start that lies beyond double's range at B's scale, or whose
    // residual does, is farther from the solution than zero is: that
    // column starts from zero
    for (std::size_t c = 0; c < k; ++c) {
      bool finite = std::isfinite(e[c]);
      for (std::size_t i = 0; finite && i < n0; ++i)
        finite = std::isfinite(x0[i * k + c]);
      if (finite)
        continue;
      for (std::size_t i = 0; i < n0; ++i)
        x0[i * k + c] = 0;
      e[c] = nb[c];
    }
  } else {
    e = nb;
  }
  // the system solved: the Schur complement of the eliminations, with the
  // start's values on the vertices that stay
  for (std::size_t l = 0; l < E; ++l) {
    const LevelRecord &V = *red.levels[l];
    breduce(V.A.n, k, V.A.a, V.A.ia, V.A.ja, V.invD, V.cI, real(bl[l]), real(bl[l + 1]));
  }
  if (X0) {
    const double *from = x0;
    for (std::size_t l = 0; l < E; ++l) {
      const LevelRecord &V = *red.levels[l];
      double *to = l + 1 == E ? x : (from == xa ? xb : xa);
      for (std::size_t i = 0; i < V.A.n; ++i)
        if (V.cI[i] < V.nc - 1)
          for (std::size_t c = 0; c < k; ++c)
            to[std::size_t(V.cI[i]) * k + c] = from[i * k + c];
      from = to;
    }
    if (!E)
      std::copy(x0, x0 + nk, x);
    residual(x, r);
  } else {
    std::copy(b, b + nk, r);
  }
  bnorm(n, k, r, nr.data());
  for (std::size_t c = 0; c < k; ++c) {
    column_outcome &o = out[c];
    least[c] = e[c];
    low[c] = start[c] = nr[c];
    if (nb[c] == 0) {
      o.flag = 0;
      o.resvec.push_back(0);
      for (std::size_t i = 0; i < n0; ++i)
        x0[i * k + c] = 0;
    } else {
      o.resvec.push_back(std::ldexp(e[c], -eb[c]));
      if (e[c] <= tol * nb[c]) {
        o.flag = 0;
        o.relres = e[c] / nb[c];
      } else {
        active[c] = 1;
      }
    }
    if (!active[c])
      for (std::size_t i = 0; i < n; ++i)
        r[i * k + c] = 0;
  }
  std::copy(x, x + nk, best);

  // ends column c's solve with the given flag; its residual no longer moves
  auto finish = [&](std::size_t c, int flag, double it) {
    active[c] = 0;
    out[c].flag = flag;
    last[c] = it;
    for (std::size_t i = 0; i < n; ++i)
      r[i * k + c] = 0;
  };
  auto any = [&] { return std::find(active.begin(), active.end(), 1) != active.end(); };
  std::vector<char> done_start(k);
  for (std::size_t c = 0; c < k; ++c)
    done_start[c] = !active[c];

  // the finest level's x of the last check, while x has not moved since
  const double *checked = nullptr;
  double it = 1;
  for (; it <= maxit && any(); ++it) {
    if (stop.pending())
      kelvara::fail_id("kelvara:interrupted", "Interrupted");
    // z = the cycle on r.  In single precision, and wherever a residual is
    // far from magnitude 1, each column is scaled by a power of two into the
    // cycle's range (the cycle is homogeneous: scaling r scales z alike)
    bool scaled = !std::is_same<Real, double>::value;
    for (std::size_t c = 0; c < k; ++c) {
      const int e2 = active[c] && nr[c] > 0 ? std::ilogb(nr[c]) : 0;
      cs[c] = active[c] ? std::ldexp(1.0, std::max(-1000, std::min(1000, -e2))) : 0;
      scaled = scaled || e2 > 100 || e2 < -100;
    }
    if (!scaled) {
      // Real is double here: the cycle reads r and writes z in place
      M.apply(reinterpret_cast<const Real *>(r), reinterpret_cast<Real *>(z));
      bdot2(n, k, z, r, q, d.data(), e.data());
    }
    if (scaled) {
      bscaled(n, k, r, cs.data(), rr);
      M.apply(rr, zr);
      for (std::size_t c = 0; c < k; ++c)
        cs[c] = cs[c] > 0 ? 1 / cs[c] : 0;
      bunscaled(n, k, zr, cs.data(), r, q, z, d.data(), e.data());
    }
    for (std::size_t c = 0; c < k; ++c) {
      step[c] = 0;
      if (!active[c])
        continue;
      if (!(d[c] > 0 && std::isfinite(d[c]))) {
        finish(c, std::isfinite(d[c]) ? 2 : 4, it - 1);
        continue;
      }
      step[c] = restart[c] ? 0 : -e[c] / pq[c];
    }
    // p = z less its part along the last direction, in A's inner product
    if (S && red.upper) {
      bpstep(n, k, S->a, S->ia, S->ja, z, step.data(), active.data(), p, q, r, pq.data(),
             e.data());
    } else {
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t c = 0; c < k; ++c)
          p[i * k + c] = active[c] ? z[i * k + c] + step[c] * p[i * k + c] : 0;
      product(p, q);
      bdot2(n, k, p, q, r, pq.data(), e.data());
    }
    for (std::size_t c = 0; c < k; ++c) {
      step[c] = 0;
      if (!active[c])
        continue;
      if (!(pq[c] > 0 && std::isfinite(pq[c]) && std::isfinite(e[c]))) {
        pq[c] = 1;
        finish(c, 4, it - 1);
        continue;
      }
      step[c] = e[c] / pq[c];
      restart[c] = 0;
    }
    bstep(n, k, step.data(), p, q, x, r, nr.data());
    checked = nullptr;
    bool range = true;
    for (std::size_t c = 0; c < k; ++c)
      range = range && nr[c] >= 1e-290 && nr[c] <= 1e290;
    if (range)
      for (std::size_t c = 0; c < k; ++c)
        nr[c] = std::sqrt(nr[c]);
    else
      bnorm(n, k, r, nr.data());

    // where the recurrence says a column has converged, its true residual
    // on the whole system decides: below tol it has; else the solve goes on
    // from the true residual of the system solved, and stops as stagnated
    // once that no longer falls
    bool check = false;
    for (std::size_t c = 0; c < k; ++c)
      check = check || (active[c] && nr[c] <= tol * nb[c]);
    if (check) {
      checked = up(x);
      truth(checked);
      residual(x, z);
    }
    for (std::size_t c = 0; c < k; ++c) {
      if (!active[c])
        continue;
      column_outcome &o = out[c];
      if (check && nr[c] <= tol * nb[c]) {
        if (e[c] <= tol * nb[c]) {
          o.resvec.push_back(std::ldexp(e[c], -eb[c]));
          o.relres = e[c] / nb[c];
          o.iter = it;
          finish(c, 0, it);
          continue;
        }
        double rs = 0;
        for (std::size_t i = 0; i < n; ++i) {
          r[i * k + c] = z[i * k + c];
          rs += z[i * k + c] * z[i * k + c];
        }
        nr[c] = std::max(e[c], std::sqrt(rs));
        restart[c] = 1;
        low[c] = nr[c];
        since[c] = 0;
        lowat[c] = it;
        if (e[c] < least[c]) {
          least[c] = e[c];
          at[c] = it;
          stalls[c] = 0;
          began[c] = 0;
          for (std::size_t i = 0; i < n; ++i)
            best[i * k + c] = x[i * k + c];
        } else if (++stalls[c] >= stalled_checks) {
          o.resvec.push_back(std::ldexp(nr[c], -eb[c]));
          finish(c, 3, it);
          continue;
        }
      }
      o.resvec.push_back(std::ldexp(nr[c], -eb[c]));
      if (nr[c] < low[c]) {
        low[c] = nr[c];
        since[c] = 0;
        lowat[c] = it;
      } else if (++since[c] >= (low[c] < start[c] ? std::max(stalled_iterations, lowat[c])
                                                  : unstarted_iterations)) {
        finish(c, 3, it);
      }
    }
  }
  for (std::size_t c = 0; c < k; ++c)
    if (active[c])
      finish(c, 1, it - 1);

  // a solve that did not converge returns the better of its last iterate
  // and the one of least true residual seen (the caller's start itself,
  // where none was better), with that residual
  const double *xf = checked;
  if (!xf) {
    xf = up(x);
    truth(xf);
  }
  std::vector<char> from_start(done_start);
  bool again = false;
  for (std::size_t c = 0; c < k; ++c) {
    column_outcome &o = out[c];
    if (o.flag == 0 || done_start[c])
      continue;
    if (e[c] <= least[c]) {
      o.relres = e[c] / nb[c];
      o.iter = last[c];
      continue;
    }
    o.relres = least[c] / nb[c];
    o.iter = at[c];
    from_start[c] = began[c];
    if (!began[c]) {
      again = true;
      for (std::size_t i = 0; i < n; ++i)
        x[i * k + c] = best[i * k + c];
    }
  }
  if (again)
    xf = up(x);
  // an x beyond double's range at the caller's scale is no answer: that
  // column returns the start, flagged as a breakdown where it had converged
  for (std::size_t c = 0; c < k; ++c) {
    const double *from = from_start[c] ? x0 : xf;
    bool finite = true;
    for (std::size_t i = 0; i < n0; ++i) {
      X[c * n0 + i] = std::ldexp(from[i * k + c], -eb[c]);
      finite = finite && std::isfinite(X[c * n0 + i]);
    }
    if (finite)
      continue;
    for (std::size_t i = 0; i < n0; ++i)
      X[c * n0 + i] = std::ldexp(x0[i * k + c], -eb[c]);
    out[c].iter = 0;
    if (out[c].flag == 0)
      out[c].flag = 4;
  }
}
