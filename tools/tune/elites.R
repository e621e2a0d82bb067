# Prints irace's final elite configurations, best first, one a line: the
# configuration's id, a tab, and its options as the program takes them.
#   Rscript elites.R irace.Rdata
args <- commandArgs(trailingOnly = TRUE)
suppressPackageStartupMessages(library(irace))
load(args[1])
parameters <- iraceResults$parameters
# The last iteration's elites, in irace's order (best first).
ids <- iraceResults$allElites[[length(iraceResults$allElites)]]
configurations <- iraceResults$allConfigurations
for (id in ids) {
  configuration <- configurations[configurations$.ID. == id, , drop = FALSE]
  options <- character(0)
  for (name in parameters$names) {
    value <- configuration[[name]]
    if (!is.na(value))
      options <- c(options, paste0(parameters$switches[[name]],
                                   format(value, digits = 15, scientific = FALSE)))
  }
  cat(id, "\t", paste(options, collapse = " "), "\n", sep = "")
}
