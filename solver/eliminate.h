// Exact elimination of vertices of low degree.  An independent set of
// vertices with at most a few edges each (those of one edge first, then two,
// then three) is taken out of the graph; what remains is the Schur
// complement, kept as a graph of weights and excesses so that no row sum is
// formed by cancellation: each vertex taken out joins every two of its
// neighbours by an edge of weight wi*wj/d and passes wi*e/d of its excess
// e to neighbour i.  As a level of the Hierarchy the elimination is exact
// with the cycle modules' own steps: smoothing weights 1/d on the vertices
// taken out and 0 on the others, those vertices mapped to the left-out
// coarse node, the others each to its own.  Road networks, power grids and
// the pendant trees of social graphs lose most of their vertices this way
// in a few rounds, before any aggregation.
#ifndef KELVARA_SOLVER_ELIMINATE_H
#define KELVARA_SOLVER_ELIMINATE_H

#include "ladder_level.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kelvara {

// The scratch of an elimination over levels of at most n vertices.
struct elim_work {
  pages<std::uint32_t> id, edges;
  pages<std::uint8_t> f, blocked;
  sum_work sums;
  explicit elim_work(std::size_t n) : id(n), edges(n), f(n), blocked(n), sums(n)
  {
    if (!id || !edges || !f || !blocked)
      fail("Out of memory");
  }
};

// edges[u] = the number of edges of each vertex of g.
template <class G> void edge_counts(const G &g, std::uint32_t *edges)
{
  for (std::size_t u = 0; u < g.n; ++u) {
    std::uint32_t c = 0;
    for (std::size_t k = g.begin(u); k < g.end(u); ++k)
      c += g.edge(u, k);
    edges[u] = c;
  }
}

// f[u] = 1 on an independent set of vertices of 1 to most edges, not kept
// (keep, where given), chosen greedily by fewest edges and then in the
// order ord; blocked is scratch.  Returns the set's size.
template <class G>
std::size_t independent(const G &g, const std::uint32_t *edges, const std::uint8_t *keep,
                        const std::uint32_t *ord, std::uint32_t most, std::uint8_t *blocked,
                        std::uint8_t *f)
{
  std::size_t c = 0;
  for (std::size_t u = 0; u < g.n; ++u) {
    f[u] = 0;
    blocked[u] = keep && keep[u];
  }
  for (std::uint32_t e = 1; e <= most; ++e)
    for (std::size_t s = 0; s < g.n; ++s) {
      const std::size_t u = ord[s];
      if (edges[u] != e || blocked[u])
        continue;
      f[u] = blocked[u] = 1;
      ++c;
      for (std::size_t k = g.begin(u); k < g.end(u); ++k)
        if (g.edge(u, k))
          blocked[g.row(k)] = 1;
    }
  return c;
}

// id[v] = the number of each vertex that stays (f[v] = 0), in the order
// ord, and no_group for the others.  Returns the count of those that stay.
inline std::uint32_t kept(std::size_t n, const std::uint32_t *ord, const std::uint8_t *f,
                          std::uint32_t *id)
{
  std::uint32_t m = 0;
  for (std::size_t s = 0; s < n; ++s)
    id[ord[s]] = f[ord[s]] ? no_group : m++;
  return m;
}

// q = the level's map to the next: a vertex that stays its number id, one
// taken out m, the left-out node.
inline void taken(std::size_t n, const std::uint32_t *id, std::uint32_t m, std::uint32_t *q)
{
  for (std::size_t v = 0; v < n; ++v)
    q[v] = id[v] == no_group ? m : id[v];
}

// The Schur complement of g without the independent set f, as the graph c
// of the m vertices that stay (numbered by id, rows ascending) and its
// excess ec, from g's excess e and diagonal d: a vertex keeps its edges to
// those that stay and its excess, and through each neighbour u taken out
// gains w * wj / d(u) on its edge to each other neighbour j of u and
// w * e(u) / d(u) of excess, w its own weight to u.  False when c has no
// room for it (taking out vertices of four or more edges can add edges).
template <class G>
bool schur(const G &g, const double *e, const double *d, const std::uint8_t *f,
           const std::uint32_t *id, std::uint32_t m, sum_work &w, graph_store &c, double *ec)
{
  std::uint32_t *vertex = w.member.get(), *rows = w.rows.get();
  sum_work::slot *acc = w.acc.get();
  for (std::size_t v = 0; v < g.n; ++v)
    if (id[v] != no_group)
      vertex[id[v]] = static_cast<std::uint32_t>(v);
  for (std::size_t J = 0; J < m; ++J)
    acc[J] = {SIZE_MAX, 0.0};
  std::size_t *cp = c.p.get(), nz = 0;
  std::uint32_t *cj = c.j.get();
  double *cw = c.w.get();
  cp[0] = 0;
  for (std::size_t J = 0; J < m; ++J) {
    const std::size_t v = vertex[J];
    double x = e[v];
    std::size_t nr = 0;
    auto add = [&](std::uint32_t K, double wk) {
      if (acc[K].seen != J) {
        acc[K] = {J, 0.0};
        rows[nr++] = K;
      }
      acc[K].sum += wk;
    };
    for (std::size_t k = g.begin(v); k < g.end(v); ++k) {
      if (!g.edge(v, k))
        continue;
      const std::size_t u = g.row(k);
      const double wu = g.weight(k);
      if (!f[u]) {
        add(id[u], wu);
        continue;
      }
      const double s = wu / d[u];
      x += s * e[u];
      for (std::size_t t = g.begin(u); t < g.end(u); ++t) {
        const std::size_t j = g.row(t);
        if (j != v && g.edge(u, t)) {
          const double wj = s * g.weight(t);
          if (wj > 0)
            add(id[j], wj);
        }
      }
    }
    if (nr > c.room - nz)
      return false;
    std::sort(rows, rows + nr);
    for (std::size_t r = 0; r < nr; ++r) {
      cj[nz] = rows[r];
      cw[nz++] = acc[rows[r]].sum;
    }
    cp[J + 1] = nz;
    ec[J] = x;
  }
  return true;
}

}  // namespace kelvara

#endif
