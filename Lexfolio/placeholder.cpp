// The study program's library; its windows land here.
