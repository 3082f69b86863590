// [H, M, grounded] = ladder_setup(A, maxdirect, maxlevels, single): the
// levels of the Hierarchy of the real sparse symmetric diagonally dominant
// matrix A without positive off-diagonal entries, read in place.  Levels
// are made (ladder_level.h) while the last one has more than maxdirect
// unknowns, there are fewer than maxlevels and coarsening goes on; a
// matrix that stays one level while a component of it is singular gets a
// second level of its unknowns less the grounds.  H is a 1-by-L cell of
// level structs in the Hierarchy format, values of class single when single
// is true, else double: every field but the workspaces, the last level's
// "chol" and the front end's meta-data.  The finest level is A itself in
// the caller's order; aggregation visits its vertices by ascending diagonal
// and numbers the coarse levels in the breadth-first order of A's graph,
// so that a randomly numbered matrix gives local coarse graphs.  M is the
// last level's matrix, sparse, when it is to be factored, else [].
// grounded (uint32, n-by-1) numbers, from 1, each vertex's component among
// those without diagonal excess (0 elsewhere), each grounded at its lowest
// vertex.
#include "args.h"
#include "gateway.h"
#include "graph_args.h"
#include "eliminate.h"
#include "ladder_level.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using kelvara::coarse_graph;
using kelvara::fail;
using kelvara::graph_store;
using kelvara::level_values;
using kelvara::made;
using kelvara::owned;

const char *oom = "Out of memory";

owned number(double v) { return owned(made(mxCreateDoubleScalar(v), oom)); }

// An n-by-1 output of class c (double, single or uint32) whose values the
// caller writes, each once: not filled first, and on huge pages where they
// span whole ones.
owned vector(std::size_t n, mxClassID c)
{
  owned a(made(mxCreateUninitNumericMatrix(n, 1, c, mxREAL), oom));
  kelvara::advise_huge(mxGetData(a.get()), n * (c == mxDOUBLE_CLASS ? 8 : 4));
  return a;
}

template <class T> T *data(const owned &a) { return static_cast<T *>(mxGetData(a.get())); }

void set(const owned &s, const char *name, owned v) { mxSetField(s.get(), 0, name, v.release()); }

// The outputs of the levels, and the scratch the levels share: a level's
// rows are written when its graph is made, its struct when its kind is
// known (inner, or last with diagonal scaling or a factor).
class builder {
public:
  builder(std::size_t n, std::size_t nz, bool single) : n_(n), nz_(nz), single_(single) {}

  // "A" of a level, the rows of the level matrix diag(d) - W of graph g,
  // each edge in the row of its lower end, or where f is given (an
  // elimination's vertices taken out), in the row of the vertex taken out.
  template <class G> owned rows(const G &g, const double *d, const std::uint8_t *f = nullptr)
  {
    static const char *fields[] = {"a", "ia", "ja", "n", "issym"};
    owned A(made(mxCreateStructMatrix(1, 1, 5, fields), oom));
    owned ia = vector(g.n + 1, mxUINT32_CLASS);
    std::uint32_t *pa = data<std::uint32_t>(ia);
    kelvara::starts(g, f, pa);
    const std::size_t m = pa[g.n];
    owned a = vector(m, real());
    owned ja = vector(m, mxUINT32_CLASS);
    if (single_)
      kelvara::rows(g, d, f, pa, data<float>(a), data<std::uint32_t>(ja));
    else
      kelvara::rows(g, d, f, pa, data<double>(a), data<std::uint32_t>(ja));
    set(A, "a", std::move(a));
    set(A, "ia", std::move(ia));
    set(A, "ja", std::move(ja));
    set(A, "n", number(static_cast<double>(g.n)));
    set(A, "issym", number(1));
    return A;
  }

  // An inner level of n unknowns, diagonal d and rows A: its aggregates cI,
  // nc, dc, the cycles on the next level and the smoothing weights.
  // Where taken is given, the level is an exact elimination of the
  // vertices it marks (mapped by cI to the left-out node): their smoothing
  // weights are 1/d, the others' 0, and "eliminated" is 1.
  owned inner(owned A, bool finest, std::size_t n, const double *d, owned cI, std::size_t nc,
              bool dc, int repeat, const std::uint8_t *taken = nullptr)
  {
    std::vector<const char *> more = {"cI", "nc", "dc", "repeat"};
    if (taken)
      more.push_back("eliminated");
    owned s = level(std::move(A), finest, false, more, true);
    set(s, "cI", std::move(cI));
    set(s, "nc", number(static_cast<double>(nc)));
    set(s, "dc", number(dc));
    set(s, "repeat", number(repeat));
    if (taken)
      set(s, "eliminated", number(1));
    smoothing(s, n, d, taken ? 1.0 : 0.8, taken);
    return s;
  }

  // The last level of graph g with values v and rows A: diagonal scaling
  // where no vertex takes part in an aggregate, it has one unknown or more
  // than maxdirect, else its matrix for the factor, into M.
  template <class G>
  owned last(owned A, bool finest, const G &g, const level_values &v, double maxdirect, owned &M)
  {
    if (g.n <= 1 || v.held == g.n || g.n > maxdirect) {
      owned s = level(std::move(A), finest, true, {}, true);
      set(s, "iterative", number(1));
      smoothing(s, g.n, v.d.get(), 1.0);
      return s;
    }
    std::size_t nz = g.n;
    for (std::size_t i = 0; i < g.n; ++i)
      for (std::size_t k = g.begin(i); k < g.end(i); ++k)
        nz += g.edge(i, k);
    M.reset(made(mxCreateSparse(g.n, g.n, nz, mxREAL), oom));
    kelvara::matrix(g, v.d.get(), mxGetJc(M.get()), mxGetIr(M.get()), mxGetPr(M.get()));
    return level(std::move(A), finest, true, {}, false);
  }

  // The scratch of aggregation and the two stores of coarse graphs, taken
  // at the first coarse level and reused for every further one.
  kelvara::aggregate_work &work()
  {
    if (!work_)
      work_.reset(new kelvara::aggregate_work(n_, nz_));
    return *work_;
  }
  kelvara::elim_work &elim()
  {
    if (!elim_)
      elim_.reset(new kelvara::elim_work(n_));
    return *elim_;
  }
  // The identity order of n_ vertices.
  const std::uint32_t *ident() { return work().ident.get(); }
  // The n vertices by ascending diagonal d (ascending number among equal).
  const std::uint32_t *by_diagonal(std::size_t n, const double *d)
  {
    if (!keys_) {
      keys_.reset(new kelvara::pages<kelvara::keyed>(2 * n_));
      order_.reset(new kelvara::pages<std::uint32_t>(n_));
      if (!*keys_ || !*order_)
        fail("%s", oom);
    }
    kelvara::by_diagonal(n, d, keys_->get(), order_->get());
    return order_->get();
  }
  graph_store &store(int k)
  {
    if (!store_[k])
      store_[k].reset(new graph_store(n_, nz_));
    return *store_[k];
  }

private:
  mxClassID real() const { return single_ ? mxSINGLE_CLASS : mxDOUBLE_CLASS; }

  // A level's struct: its flags ("iterative" 0 until set), A, "laplacian"
  // on the finest level, the given fields and the smoothing weights.
  owned level(owned A, bool finest, bool islast, std::vector<const char *> more, bool smooths)
  {
    std::vector<const char *> f = {"islast", "iterative", "A"};
    if (finest)
      f.push_back("laplacian");
    f.insert(f.end(), more.begin(), more.end());
    if (smooths)
      f.push_back("invD");
    owned s(made(mxCreateStructMatrix(1, 1, static_cast<int>(f.size()), f.data()), oom));
    set(s, "islast", number(islast));
    set(s, "iterative", number(0));
    set(s, "A", std::move(A));
    if (finest)
      set(s, "laplacian", number(0));
    return s;
  }

  // invD = w ./ d, 0 where not finite.  The workspaces beside it are
  // made by the caller, as zeros of its own, not through the host's
  // interface, whose arrays are filled and copied once more on return.
  void smoothing(const owned &s, std::size_t n, const double *d, double w,
                 const std::uint8_t *only = nullptr)
  {
    owned inv = vector(n, real());
    if (single_)
      kelvara::weights(n, d, w, only, data<float>(inv));
    else
      kelvara::weights(n, d, w, only, data<double>(inv));
    set(s, "invD", std::move(inv));
  }

  std::size_t n_, nz_;
  bool single_;
  std::unique_ptr<kelvara::aggregate_work> work_;
  std::unique_ptr<graph_store> store_[2];
  std::unique_ptr<kelvara::elim_work> elim_;
  std::unique_ptr<kelvara::pages<kelvara::keyed>> keys_;
  std::unique_ptr<kelvara::pages<std::uint32_t>> order_;
};

// A level whose kind is not yet known: its order and its edges, each once;
// its rows are written with its struct, once its kind decides their order.
struct open_level {
  std::size_t n = 0;
  std::size_t below = 0;
  bool finest = false;
};

// Cycles on the next level per coarse correction: two where it has far
// fewer entries than this one, so that the work per level falls fast.
int repeat(std::size_t below, std::size_t next)
{
  return 2.0 * below / (next ? 2.0 * next : 1.0) >= 2.5 ? 2 : 1;
}

// The largest share of a level's entries that the next aggregated level may
// hold.
const double densest = 0.7;

// One descent from level l of graph g with values v, visited in the order
// vis and numbered in the order ord: when aggregation goes on, the next
// level's graph into next, its values into nv and its size into nl, and
// this level's struct into done.  False when coarsening has stalled or
// would keep most of the entries.
template <class G>
bool descend(builder &b, const G &g, const level_values &v, const std::uint32_t *vis,
             const std::uint32_t *ord, double &worst, open_level &l, graph_store &next,
             level_values &nv, open_level &nl, std::vector<owned> &done)
{
  owned cI = vector(g.n, mxUINT32_CLASS);
  std::uint32_t m = 0;
  if (!kelvara::aggregates(g, v, vis, ord, 2 * l.below, worst, b.work(), data<std::uint32_t>(cI),
                           &m, next, nv.e.get()))
    return false;
  // a coarse graph nearly as large as this one (a dense, expander-like
  // graph) would cost the cycle more than it saves: this level is the last
  if (static_cast<double>(next.p.get()[m]) > 2 * densest * static_cast<double>(l.below))
    return false;
  const coarse_graph gc = next.view(m);
  kelvara::coarse(gc, nv);
  nl.n = m;
  nl.below = next.p.get()[m] / 2;
  nl.finest = false;
  const bool dc = v.held > 0;
  done.push_back(b.inner(b.rows(g, v.d.get()), l.finest, g.n, v.d.get(), std::move(cI), m + dc,
                         dc, repeat(l.below, nl.below)));
  return true;
}

// The state of the descent between levels: the limits, the badness bound
// of aggregation, the store of the current graph, the current and next
// values, the grounds of the current level (those of the finest and of the
// levels its eliminations leave; none after aggregation) and the next, and
// whether the current level came from an elimination (its aggregation then
// visits by ascending diagonal) and eliminations may still go on.
struct chain {
  double maxdirect, maxlevels, worst;
  int t;
  level_values *v, *nv;
  std::uint8_t *ground, *nground, *spare;
  bool sorted, eliminating;
  int rounds;
};

// Eliminations take out vertices of at most four edges (so that the Schur
// complement gains few entries), at least one in twenty vertices a round
// and at most eight rounds: each halves the paths of vertices of two
// edges, and later rounds take out few.
const std::uint32_t most_edges = 4;
const double least_share = 0.05;
const int most_rounds = 8;

// One exact elimination from level l of graph g with values v (the
// vertices of ground kept), the vertices that stay numbered in the order
// ord: the Schur complement's graph into next, its values into nv, its
// grounds into nground and its size into nl, this level's struct into
// done.  False, writing no struct, when too few vertices would go or the
// Schur complement would outgrow the store.
template <class G>
bool eliminate(builder &b, const G &g, const level_values &v, const std::uint8_t *ground,
               const std::uint32_t *ord, open_level &l, graph_store &next, level_values &nv,
               std::uint8_t *nground, open_level &nl, std::vector<owned> &done)
{
  kelvara::elim_work &w = b.elim();
  std::uint8_t *f = w.f.get();
  std::uint32_t *id = w.id.get();
  kelvara::edge_counts(g, w.edges.get());
  const std::size_t nf = kelvara::independent(g, w.edges.get(), ground, ord, most_edges,
                                              w.blocked.get(), f);
  if (static_cast<double>(nf) < least_share * static_cast<double>(g.n))
    return false;
  const std::uint32_t m = kelvara::kept(g.n, ord, f, id);
  owned cI = vector(g.n, mxUINT32_CLASS);
  kelvara::taken(g.n, id, m, data<std::uint32_t>(cI));
  if (!kelvara::schur(g, v.e.get(), v.d.get(), f, id, m, w.sums, next, nv.e.get()))
    return false;
  for (std::size_t u = 0; u < g.n; ++u)
    if (id[u] != kelvara::no_group)
      nground[id[u]] = ground && ground[u];
  const coarse_graph gc = next.view(m);
  kelvara::coarse(gc, nv, nground);
  nl.n = m;
  nl.below = next.p.get()[m] / 2;
  nl.finest = false;
  done.push_back(b.inner(b.rows(g, v.d.get(), f), l.finest, g.n, v.d.get(), std::move(cI), m + 1,
                         true, 1, f));
  return true;
}

// The level below level l of graph g in the state c, visited by aggregation
// in the order vis (null: by ascending diagonal) and numbered in the order
// ord: an exact elimination while it takes enough vertices, else
// aggregation.  False when level l is the last.
template <class G>
bool next_level(builder &b, const G &g, chain &c, const std::uint32_t *vis,
                const std::uint32_t *ord, open_level &l, open_level &nl, std::vector<owned> &done)
{
  if (!(g.n > c.maxdirect && done.size() + 1 < c.maxlevels && c.v->held < g.n))
    return false;
  if (c.eliminating && c.rounds < most_rounds &&
      eliminate(b, g, *c.v, c.ground, ord, l, b.store(1 - c.t), *c.nv, c.nground, nl, done)) {
    c.t = 1 - c.t;
    std::swap(c.v, c.nv);
    c.ground = c.nground;
    std::swap(c.nground, c.spare);
    c.sorted = true;
    ++c.rounds;
    return true;
  }
  c.eliminating = false;
  if (!vis)
    vis = b.by_diagonal(g.n, c.v->d.get());
  if (!descend(b, g, *c.v, vis, ord, c.worst, l, b.store(1 - c.t), *c.nv, nl, done))
    return false;
  c.t = 1 - c.t;
  std::swap(c.v, c.nv);
  c.ground = nullptr;
  c.sorted = false;
  return true;
}

// The last level, l of graph g in the state c; a singular one (with
// grounds) to be factored cannot be, so it is grounded through one more
// level that maps every other vertex to a node of its own.
template <class G>
void finish(builder &b, const G &g, chain &c, open_level &l, owned &M, std::vector<owned> &done)
{
  std::size_t grounds = 0;
  for (std::size_t i = 0; c.ground && g.n <= c.maxdirect && i < g.n; ++i)
    grounds += c.ground[i];
  if (!grounds) {
    done.push_back(b.last(b.rows(g, c.v->d.get()), l.finest, g, *c.v, c.maxdirect, M));
    return;
  }
  owned cI = vector(g.n, mxUINT32_CLASS);
  std::uint32_t *q = data<std::uint32_t>(cI), m = 0;
  for (std::size_t i = 0; i < g.n; ++i)
    if (!c.ground[i])
      q[i] = m++;
  for (std::size_t i = 0; i < g.n; ++i)
    if (c.ground[i])
      q[i] = m;
  kelvara::sum_work sums(g.n);
  graph_store &next = b.store(1 - c.t);
  kelvara::gsum(g, c.v->e.get(), q, m, 1.0, sums, next, c.nv->e.get());
  const coarse_graph gc = next.view(m);
  kelvara::coarse(gc, *c.nv);
  done.push_back(b.inner(b.rows(g, c.v->d.get()), l.finest, g.n, c.v->d.get(), std::move(cI),
                         m + 1, true, repeat(l.below, next.p.get()[m] / 2)));
  done.push_back(b.last(b.rows(gc, c.nv->d.get()), false, gc, *c.nv, c.maxdirect, M));
}

void ladder_setup(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
  if (nrhs != 4)
    fail("Wrong number of input arguments");
  if (nlhs > 3)
    fail("Wrong number of output arguments");
  const mxArray *A = prhs[0];
  const std::size_t n = kelvara::square_weights(A);
  double lim[2];
  for (int k = 0; k < 2; ++k) {
    const mxArray *a = prhs[k + 1];
    lim[k] = kelvara::is_number_class(a) && !mxIsComplex(a) && mxGetNumberOfElements(a) == 1
                 ? mxGetScalar(a)
                 : 0;
    if (!(lim[k] >= 1))
      fail("%s argument must be a number of at least 1", k ? "Third" : "Second");
  }
  const double maxdirect = lim[0], maxlevels = lim[1];
  if (!kelvara::is_number_class(prhs[3]) || mxGetNumberOfElements(prhs[3]) != 1)
    fail("Fourth argument must be a scalar, true for single precision");
  const bool single = mxGetScalar(prhs[3]) != 0;
  const mwIndex *jc = mxGetJc(A);
  const std::size_t nz = kelvara::at(jc, n);
  if (nz + n > 0xFFFFFFFFu)
    fail("Too many entries for 32-bit row starts");

  // the finest level: A in place, its components and their grounds
  const kelvara::matrix_graph g0{n, jc, mxGetIr(A), mxGetPr(A), -1.0};
  level_values va(n), vb(n);
  kelvara::pages<std::uint32_t> comp(n), ord(n);
  kelvara::pages<std::uint8_t> free(n), ground(n);
  if (!comp || !ord || !free || !ground)
    fail("%s", oom);
  const std::size_t nc = kelvara::finest(g0, va, comp.get(), ord.get(), free.get(), ground.get());
  owned grounded = vector(n, mxUINT32_CLASS);
  kelvara::pages<std::uint32_t> rank(nc);
  if (!rank)
    fail("%s", oom);
  std::uint32_t k = 0, *gr = data<std::uint32_t>(grounded);
  for (std::size_t c = 0; c < nc; ++c)
    rank.get()[c] = free.get()[c] ? ++k : 0;
  for (std::size_t i = 0; i < n; ++i)
    gr[i] = rank.get()[comp.get()[i]];

  builder b(n, nz, single);
  std::vector<owned> done;
  open_level l, nl;
  l.n = n;
  l.below = kelvara::edge_pairs(g0);
  l.finest = true;
  owned M;
  kelvara::pages<std::uint8_t> grounds(2 * n);
  if (!grounds)
    fail("%s", oom);
  chain c{maxdirect, maxlevels, kelvara::tightest, 0, &va, &vb,
          k > 0 ? ground.get() : nullptr, grounds.get(), grounds.get() + n, false, true, 0};
  if (next_level(b, g0, c, nullptr, ord.get(), l, nl, done)) {
    // coarse levels, their graphs and values taking turns in two stores
    l = std::move(nl);
    for (;;) {
      const coarse_graph g = b.store(c.t).view(l.n);
      const std::uint32_t *id = b.ident();
      if (!next_level(b, g, c, c.sorted ? nullptr : id, id, l, nl, done)) {
        finish(b, g, c, l, M, done);
        break;
      }
      l = std::move(nl);
    }
  } else {
    finish(b, g0, c, l, M, done);
  }

  owned H(made(mxCreateCellMatrix(1, done.size()), oom));
  for (std::size_t i = 0; i < done.size(); ++i)
    mxSetCell(H.get(), i, done[i].release());
  if (!M)
    M = owned(made(mxCreateDoubleMatrix(0, 0, mxREAL), oom));
  plhs[0] = H.release();
  kelvara::store(nlhs, plhs, 1, M.release());
  kelvara::store(nlhs, plhs, 2, grounded.release());
}

} // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
  kelvara::gateway([&] { ladder_setup(nlhs, plhs, nrhs, prhs); });
}
