// Shared widgets land here.
