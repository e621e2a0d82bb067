"""The experiment layer around the solvers: converter, batch runner, summary, plots."""
