// Dispatch of a block kernel f<K> on the column count k: K fixed at compile
// time for one to four vectors, so that their sums stay in registers, and 0
// (the count taken at run time) for more.
#ifndef KELVARA_SOLVER_BY_K_H
#define KELVARA_SOLVER_BY_K_H

#define KELVARA_BY_K(f, ...)                                                                       \
  switch (k) {                                                                                     \
  case 1: return f<1>(__VA_ARGS__);                                                                \
  case 2: return f<2>(__VA_ARGS__);                                                                \
  case 3: return f<3>(__VA_ARGS__);                                                                \
  case 4: return f<4>(__VA_ARGS__);                                                                \
  default: return f<0>(__VA_ARGS__);                                                               \
  }

#endif
