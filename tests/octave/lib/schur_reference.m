function [b, stay, E] = schur_reference (H, b)
% SCHUR_REFERENCE  The right-hand side of the Schur complement that the
%   leading exact eliminations of the Hierarchy H leave, for the right-hand
%   side b of its finest level: the system the compiled solve runs on in
%   double.  stay(i) is the number of vertex i on that system, 0 for a
%   vertex taken out; E the count of the eliminations.
  n = H{1}.A.n;
  stay = (1:n)';
  E = 0;
  while (isfield (H{E + 1}, 'eliminated'))
    S = H{E + 1};
    A = level_matrix (S);
    x = double (S.invD) .* b;
    q = double (S.cI) + 1;
    nc = H{E + 2}.A.n;
    in = q <= nc;
    b = accumarray (q(in), b(in) - A(in, :) * x, [nc 1]);
    on = stay > 0;
    stay(on) = q(stay(on)) .* (q(stay(on)) <= nc);
    E++;
  end
end
